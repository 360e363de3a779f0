/*
 * Decodes a JPEG held in memory into a QImage through libjpeg. A fatal libjpeg error must not
 * return to the library, so OnError jumps back into Decode, which reports false. DecodeJpeg then
 * frees the decompressor on either outcome and only afterwards throws, so that exception never
 * crosses libjpeg's C frames.
 */
#include "platform/ui/JpegImage.h"

// clang-format off
#include <cstdio>
#include <csetjmp>
#include <jpeglib.h>
// clang-format on

#include "platform/runtime/Exceptions.h"

namespace {

struct ErrorManager {
  // This must stay the first member, because OnError casts libjpeg's pointer to it back to the
  // whole struct.
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  // The text is formatted before the jump, while info still describes the error, into storage
  // owned by DecodeJpeg.
  errors->base.format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Takes the place of libjpeg's default, which prints to stderr.
void IgnoreMessage(j_common_ptr) {}

// Only plain data lives in this frame between setjmp and a longjmp from libjpeg.
bool Decode(jpeg_decompress_struct* info, ErrorManager* errors, const unsigned char* data,
            unsigned long size, QImage* image) {
  // The first pass gives 0; after a longjmp execution resumes here with 1.
  if (setjmp(errors->jump) != 0) return false;
  jpeg_create_decompress(info);
  jpeg_mem_src(info, data, size);
  jpeg_read_header(info, TRUE);
  // This byte order matches Format_RGBX8888, so libjpeg can write straight into the image's rows.
  info->out_color_space = JCS_EXT_RGBX;
  jpeg_start_decompress(info);
  *image = QImage(static_cast<int>(info->output_width), static_cast<int>(info->output_height),
                  QImage::Format_RGBX8888);
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = image->scanLine(static_cast<int>(info->output_scanline));
    // The call itself advances output_scanline, which moves the loop on.
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

QImage DecodeJpeg(std::string_view data) {
  // Zeroing lets jpeg_destroy_decompress run even when creating the decompressor failed.
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.output_message = IgnoreMessage;
  QImage image;
  const bool decoded = Decode(&info, &errors, reinterpret_cast<const unsigned char*>(data.data()),
                              static_cast<unsigned long>(data.size()), &image);
  jpeg_destroy_decompress(&info);
  if (!decoded) throw Exception(std::string("The picture cannot be decoded: ") + errors.message);
  return image;
}
