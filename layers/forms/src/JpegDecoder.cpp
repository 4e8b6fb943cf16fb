#include "JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the decoder, past libjpeg's own frames only.
struct ErrorManager {
    jpeg_error_mgr standard;
    std::jmp_buf back;
};

void ErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->back, 1); }

void NoMessage(j_common_ptr) {}

// Everything between setjmp and a jump lives in `info` and `picture`, so
// nothing with a destructor is skipped by the jump.
bool Decode(jpeg_decompress_struct& info, const unsigned char* data, size_t size, JpegPicture& picture) {
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = ErrorExit;
    errors.standard.output_message = NoMessage;
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        static_cast<long long>(info.image_width) * info.image_height > kJpegMaxPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    picture.width = static_cast<int>(info.output_width);
    picture.height = static_cast<int>(info.output_height);
    const size_t stride = static_cast<size_t>(picture.width) * 3;
    picture.bgr.assign(stride * static_cast<size_t>(picture.height), 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.bgr.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    // A picture cut short or with damaged data only draws warnings (the rest
    // painted grey): it counts as damaged.
    const bool whole = errors.standard.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return whole;
}

}  // namespace

bool DecodeJpeg(const unsigned char* data, size_t size, JpegPicture& picture) {
    picture = JpegPicture();
    if (!data || size == 0) return false;
    jpeg_decompress_struct info = {};
    if (Decode(info, data, size, picture)) return true;
    picture = JpegPicture();
    return false;
}
