/*
 * Loads JPEG bytes into a static control as a 24-bit bitmap and reads back the bitmap the control
 * shows. LoadJpeg decodes through DecodeJpeg and copies the rows into a DIB section. It hands the
 * new bitmap to the owning form with AdoptObject and frees the one it replaces with FreeObject. A
 * picture that fails to decode still clears the control.
 */
#include "forms/Image.h"

#include <cstring>

#include "JpegDecoder.h"
#include "forms/Application.h"
#include "forms/Form.h"

namespace {

// A bottom-up 24-bit bitmap has rows padded to whole 32-bit words.
size_t BitmapStride(int width) { return (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3); }

// Copies each decoded row into the DIB's word-aligned rows. For a width of 5, a row holds 15 bytes
// but the stride is 16, so the last byte of each row stays padding.
HBITMAP ToBitmap(const JpegPicture& picture) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;  // top row first, as decoded
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // A null result here is handled by LoadJpeg in the same way as a failed decode.
    if (!bitmap) return nullptr;
    const size_t row = static_cast<size_t>(picture.width) * 3;
    const size_t stride = BitmapStride(picture.width);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(static_cast<unsigned char*>(bits) + stride * static_cast<size_t>(y),
                    picture.bgr.data() + row * static_cast<size_t>(y), row);
    return bitmap;
}

}  // namespace

bool TImage::LoadJpeg(const std::string& bytes) const {
    JpegPicture picture;
    const bool decoded =
        DecodeJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), picture);
    HBITMAP bitmap = decoded ? ToBitmap(picture) : nullptr;
    if (bitmap) form_->AdoptObject(bitmap);
    HBITMAP previous = reinterpret_cast<HBITMAP>(
        ::SendMessageA(Handle(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    if (previous) form_->FreeObject(previous);
    return bitmap != nullptr;
}

bool TImage::LoadJpegResource(int id) const {
    // With no instance set on the application, the resource is looked up in the executable itself.
    HINSTANCE instance = Application->Instance() ? Application->Instance() : ::GetModuleHandleA(nullptr);
    HRSRC resource = ::FindResourceA(instance, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));  // RT_RCDATA
    HGLOBAL loaded = resource ? ::LoadResource(instance, resource) : nullptr;
    const char* data = loaded ? static_cast<const char*>(::LockResource(loaded)) : nullptr;
    // A missing or unloadable resource becomes an empty string, which fails to decode and so
    // clears the picture.
    return LoadJpeg(data ? std::string(data, ::SizeofResource(instance, resource)) : std::string());
}

HBITMAP TImage::Picture() const {
    return reinterpret_cast<HBITMAP>(::SendMessageA(Handle(), STM_GETIMAGE, IMAGE_BITMAP, 0));
}

SIZE TImage::PictureSize() const {
    BITMAP info = {};
    HBITMAP bitmap = Picture();
    // With no picture shown, or a bitmap that cannot be read, the size is 0 by 0.
    if (!bitmap || !::GetObjectA(bitmap, sizeof(info), &info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}
