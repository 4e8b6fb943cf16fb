#pragma once
// Single-document plumbing: a template makes the document and the frame, and
// hands the frame a way to make the view should the frame want one.
#include <functional>
#include <memory>
#include <string>

#include "framework/Wnd.h"

class CFrameWnd;
class CView;

class CDocument {
public:
    virtual ~CDocument() = default;
    virtual BOOL OnNewDocument() { return TRUE; }
    virtual BOOL OnOpenDocument(const char* path);
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }

private:
    std::string m_strTitle;
};

class CView : public CWnd {
public:
    CDocument* m_pDocument = nullptr;
};

// What a frame gets at creation: the view it may create, and for which document.
struct CCreateContext {
    std::function<CView*()> m_newView;
    CDocument* m_pCurrentDoc = nullptr;
};

class CSingleDocTemplate {
public:
    template <class Doc, class Frame, class View>
    static CSingleDocTemplate* Create(UINT resourceId) {
        return new CSingleDocTemplate(resourceId, [] { return new Doc; }, [] { return new Frame; },
                                      [] { return new View; });
    }
    // Makes the document (once) and, when there is no frame yet, the frame.
    CDocument* OpenDocumentFile(const char* path);
    CDocument* GetDocument() const { return m_document.get(); }
    UINT GetResourceId() const { return m_nIDResource; }

private:
    CSingleDocTemplate(UINT resourceId, std::function<CDocument*()> newDocument,
                       std::function<CFrameWnd*()> newFrame, std::function<CView*()> newView);
    UINT m_nIDResource;
    std::function<CDocument*()> m_newDocument;
    std::function<CFrameWnd*()> m_newFrame;
    std::function<CView*()> m_newView;
    std::unique_ptr<CDocument> m_document;
};

class CCommandLineInfo {
public:
    enum Shell { FileNew, FileOpen };
    Shell m_nShellCommand = FileNew;
    std::string m_strFileName;
};
