/*
 * Wraps one GDI font handle with single ownership: copying is deleted, so two objects never free
 * the same handle.
 */
#pragma once
#include <windows.h>

// A GDI font owned by its object: deleted with it, or when another is created in it.
class CFont {
public:
    CFont() = default;
    ~CFont() { DeleteObject(); }
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, const char* faceName) {
        // Frees any font already held, so creating again in the same object leaks no handle.
        DeleteObject();
        m_hObject = ::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                  outPrecision, clipPrecision, quality, pitchAndFamily, faceName);
        // FALSE when CreateFontA fails; the handle is then null, so later deletion does nothing.
        return m_hObject != nullptr;
    }
    void DeleteObject() {
        if (m_hObject) ::DeleteObject(m_hObject);
        // Nulled so that a second call, or the destructor after it, never frees the handle twice.
        m_hObject = nullptr;
    }
    operator HFONT() const { return m_hObject; }

    HFONT m_hObject = nullptr;
};
