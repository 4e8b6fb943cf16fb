/*
 * Keeps each loaded bitmap together with the size and last-write time its file had when it was
 * read. Find compares these with the file now and either reuses, reloads or drops the entry; the
 * destructor deletes each bitmap still kept. DrawPicture stretches one bitmap into a rectangle and
 * then clips that rectangle out of the device context.
 */
#include "BackgroundPictures.h"

BackgroundPictures::~BackgroundPictures() {
    for (auto& entry : m_pictures) ::DeleteObject(entry.second.bitmap);
}

HBITMAP BackgroundPictures::Find(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA file;
    const bool there = ::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &file) &&
                       !(file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    auto kept = m_pictures.find(path);
    // A kept entry whose file has gone or changed is deleted and erased before any reload, so a
    // reload that fails leaves no stale bitmap behind.
    if (kept != m_pictures.end()) {
        const Picture& picture = kept->second;
        if (there && picture.size.HighPart == file.nFileSizeHigh && picture.size.LowPart == file.nFileSizeLow &&
            ::CompareFileTime(&picture.written, &file.ftLastWriteTime) == 0)
            return picture.bitmap;
        ::DeleteObject(picture.bitmap);
        m_pictures.erase(kept);
    }
    if (!there) return nullptr;
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!bitmap) return nullptr;
    Picture& picture = m_pictures[path];
    picture.bitmap = bitmap;
    picture.size.HighPart = file.nFileSizeHigh;
    picture.size.LowPart = file.nFileSizeLow;
    picture.written = file.ftLastWriteTime;
    return bitmap;
}

bool DrawPicture(HDC dc, HBITMAP picture, int x, int y, int width, int height) {
    BITMAP info;
    // GetObjectA supplies the bitmap's own width and height, which StretchBlt uses as the source
    // rectangle.
    if (!picture || width <= 0 || height <= 0 || !::GetObjectA(picture, sizeof(info), &info)) return false;
    HDC source = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(source, picture);
    // The device context's own stretching, as a picture loaded at that size is stretched.
    ::StretchBlt(dc, x, y, width, height, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
    ::ExcludeClipRect(dc, x, y, x + width, y + height);
    return true;
}
