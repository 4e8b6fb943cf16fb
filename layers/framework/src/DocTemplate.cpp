/*
 * Keeps one document, created on first use and reused, and builds the main frame on the first
 * successful open. OpenDocumentFile loads or initialises the document and titles an untitled one
 * from a string resource. Then, while the application has no main window, it hands the view
 * factory and the document to the frame's LoadFrame through a creation context.
 */
#include "framework/DocTemplate.h"

#include "framework/FrameWnd.h"
#include "framework/WinApp.h"

BOOL CDocument::OnOpenDocument(const char* path) {
    const std::string name = path ? path : "";
    // With no separator, find_last_of gives npos, which wraps to 0 after + 1. So "a.txt" stays
    // whole, and "C:\d\a.txt" gives "a.txt".
    m_strTitle = name.substr(name.find_last_of("\\/") + 1);
    return TRUE;
}

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, std::function<CDocument*()> newDocument,
                                       std::function<CFrameWnd*()> newFrame, std::function<CView*()> newView)
    : m_nIDResource(resourceId),
      m_newDocument(std::move(newDocument)),
      m_newFrame(std::move(newFrame)),
      m_newView(std::move(newView)) {}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* path) {
    if (!m_document) m_document.reset(m_newDocument());
    const BOOL ready = path ? m_document->OnOpenDocument(path) : m_document->OnNewDocument();
    if (!ready) return nullptr;
    if (!path) {
        const std::string untitled = AfxLoadString(AFX_IDS_UNTITLED);
        m_document->SetTitle(untitled.empty() ? "Sem título" : untitled);
    }

    CWinApp* app = AfxGetApp();
    if (app->m_pMainWnd) return m_document.get();
    CFrameWnd* frame = m_newFrame();
    CCreateContext context;
    context.m_newView = m_newView;
    context.m_pCurrentDoc = m_document.get();
    // The frame deletes itself if its window existed; otherwise it is ours to free.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        if (!frame->m_hWnd) delete frame;
        return nullptr;
    }
    app->m_pMainWnd = frame;
    frame->OnUpdateFrameTitle(m_document.get());
    return m_document.get();
}
