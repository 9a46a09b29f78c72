// JPEG through libjpeg. Its errors end in longjmp back to DecodeJpeg, so
// nothing between the setjmp and a libjpeg call owns anything to destroy:
// the rows go straight into out, which DecodeJpeg's caller owns.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "picture/picture_decoders.h"

namespace w16 {
namespace {

// A progressive file may hold any number of scans, each a pass over the
// whole picture; real ones have a dozen.
constexpr int kMaxScans = 256;
// libjpeg's own working memory (for progressive files, the whole picture's
// coefficients at full size).
constexpr long kMaxWorkingMemory = 512L << 20;

struct ErrorTrap {
  jpeg_error_mgr manager;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr info) {
  ErrorTrap* trap = reinterpret_cast<ErrorTrap*>(info->err);
  info->err->format_message(info, trap->message);
  std::longjmp(trap->jump, 1);
}

void OnWarning(j_common_ptr, int) {}  // a damaged file shows what can be read

void OnProgress(j_common_ptr info) {
  if (info->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
    ErrorTrap* trap = reinterpret_cast<ErrorTrap*>(info->err);
    std::snprintf(trap->message, sizeof trap->message, "more than %d scans", kMaxScans);
    std::longjmp(trap->jump, 1);
  }
}

// The largest reduction (1/8, 1/4, 1/2) that still covers the screen.
unsigned ScaleDenominator(JDIMENSION width, JDIMENSION height, PictureTarget target) {
  if (target.width <= 0 || target.height <= 0) return 1;
  for (unsigned d : {8u, 4u, 2u}) {
    if ((width + d - 1) / d >= static_cast<JDIMENSION>(target.width) &&
        (height + d - 1) / d >= static_cast<JDIMENSION>(target.height))
      return d;
  }
  return 1;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, PictureTarget target, long long maxPixels,
                RgbImage* out, std::string* reason) {
  jpeg_decompress_struct info;
  ErrorTrap trap;
  jpeg_progress_mgr progress{};
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = OnError;
  trap.manager.emit_message = OnWarning;
  trap.message[0] = '\0';
  volatile bool tooLarge = false;  // read after the longjmp
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    if (!tooLarge) *reason = std::string("cannot decode JPEG: ") + trap.message;
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kMaxWorkingMemory;
  progress.progress_monitor = OnProgress;
  info.progress = &progress;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  info.scale_num = 1;
  info.scale_denom = ScaleDenominator(info.image_width, info.image_height, target);
  jpeg_calc_output_dimensions(&info);
  long long pixels = static_cast<long long>(info.output_width) * info.output_height;
  if (pixels == 0 || pixels > maxPixels || info.output_components != 3) {
    *reason = info.output_components != 3
                  ? "cannot decode JPEG: not a colour or grey picture"
                  : TooLarge(info.image_width, info.image_height, maxPixels);
    tooLarge = true;
    std::longjmp(trap.jump, 1);
  }
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  out->rgb.resize(static_cast<size_t>(pixels) * 3);
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row =
        out->rgb.data() + static_cast<size_t>(info.output_scanline) * info.output_width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace w16
