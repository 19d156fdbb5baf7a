// Turns a panorama (an equirectangular OpenEXR file) into the game's small sky: a Radiance .hdr
// of the given width and half that height, averaged down from the source so the sun keeps its
// energy, and scaled by EXPOSURE so that 1 is as bright as the game shows before it tone maps.
// Run by scripts/convert-skies; the results are committed under assets/textures/.
//
//   sky_from_exr IN.exr OUT.hdr WIDTH EXPOSURE

#include <ImfArray.h>
#include <ImfRgbaFile.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: sky_from_exr IN.exr OUT.hdr WIDTH EXPOSURE\n");
    return 2;
  }
  try {
    Imf::RgbaInputFile in(argv[1]);
    Imath::Box2i window = in.dataWindow();
    const int width = window.max.x - window.min.x + 1;
    const int height = window.max.y - window.min.y + 1;
    Imf::Array2D<Imf::Rgba> pixels(height, width);
    in.setFrameBuffer(&pixels[0][0] - window.min.x - window.min.y * width, 1, width);
    in.readPixels(window.min.y, window.max.y);

    const int outWidth = std::atoi(argv[3]);
    const double exposure = std::atof(argv[4]);
    const int outHeight = outWidth / 2;
    if (outWidth <= 0 || width % outWidth != 0 || height % outHeight != 0) {
      std::fprintf(stderr, "%s: %dx%d does not divide into %d wide\n", argv[1], width, height,
                   outWidth);
      return 2;
    }
    const int step = width / outWidth;
    std::vector<float> out(static_cast<std::size_t>(outWidth) * outHeight * 3);
    double peak = 0;
    for (int y = 0; y < outHeight; ++y) {
      for (int x = 0; x < outWidth; ++x) {
        double sum[3] = {0, 0, 0};
        for (int sy = 0; sy < step; ++sy) {
          for (int sx = 0; sx < step; ++sx) {
            const Imf::Rgba& p = pixels[y * step + sy][x * step + sx];
            sum[0] += p.r;
            sum[1] += p.g;
            sum[2] += p.b;
          }
        }
        float* o = &out[(static_cast<std::size_t>(y) * outWidth + x) * 3];
        for (int c = 0; c < 3; ++c) {
          o[c] = static_cast<float>(sum[c] * exposure / (step * step));
          peak = o[c] > peak ? o[c] : peak;
        }
      }
    }
    if (!stbi_write_hdr(argv[2], outWidth, outHeight, 3, out.data())) {
      std::fprintf(stderr, "%s cannot be written\n", argv[2]);
      return 1;
    }
    std::printf("%s: %dx%d -> %s %dx%d, brightest %.1f\n", argv[1], width, height, argv[2],
                outWidth, outHeight, peak);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
