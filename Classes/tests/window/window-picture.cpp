// The X server's picture of a window, for the window test: what the display shows at the window's place, read from
// the root window (XGetImage), so nothing the player reads back of its own surface takes part.
//   morva-window-picture WINDOW_ID OUT.png
//   morva-window-picture --find RRGGBB PICTURE.png
// The first writes the picture; the second prints where a colour is in a picture, as a person sees a button: the
// box around every pixel of exactly that colour ("X Y W H", the top-left pixel first), status 1 when it is nowhere.
// Status 1 when the display, the window or the picture cannot be read, 2 on a bad command line.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The share of a pixel value a channel's mask selects, as 8 bits.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long value = (pixel & mask) >> shift, top = mask >> shift;
    return uint8_t(value * 255 / top);
}

int FindColour(const char* colour, const char* path) {
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(colour, &end, 16);
    if (std::strlen(colour) != 6 || end == colour || *end != '\0') {
        std::fprintf(stderr, "morva-window-picture: %s is not a colour RRGGBB\n", colour);
        return 2;
    }
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) {
        std::fprintf(stderr, "morva-window-picture: %s: %s\n", path, png.message);
        return 1;
    }
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "morva-window-picture: %s: %s\n", path, png.message);
        return 1;
    }
    const uint8_t want[3] = {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
    long left = -1, top = -1, right = -1, bottom = -1;
    for (long y = 0; y < long(png.height); ++y)
        for (long x = 0; x < long(png.width); ++x) {
            const uint8_t* p = pixels.data() + (size_t(y) * png.width + size_t(x)) * 3;
            if (std::memcmp(p, want, 3) != 0) continue;
            if (left < 0 || x < left) left = x;
            if (right < 0 || x > right) right = x;
            if (top < 0) top = y;
            bottom = y;
        }
    if (left < 0) {
        std::fprintf(stderr, "morva-window-picture: no pixel of %s in %s\n", colour, path);
        return 1;
    }
    std::printf("%ld %ld %ld %ld\n", left, top, right - left + 1, bottom - top + 1);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--find") == 0) return FindColour(argv[2], argv[3]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: morva-window-picture WINDOW_ID OUT.png | --find RRGGBB PICTURE.png\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long id = std::strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0' || id == 0) {
        std::fprintf(stderr, "morva-window-picture: %s is not a window id\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "morva-window-picture: no display\n");
        return 1;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, Window(id), &attributes) == 0 || attributes.width <= 0 ||
        attributes.height <= 0) {
        std::fprintf(stderr, "morva-window-picture: window %s cannot be read\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, Window(id), root, 0, 0, &x, &y, &child);
    XWindowAttributes screen;
    XGetWindowAttributes(display, root, &screen);
    if (x < 0 || y < 0 || x + attributes.width > screen.width || y + attributes.height > screen.height) {
        std::fprintf(stderr, "morva-window-picture: the window (%dx%d at %d,%d) reaches past the screen (%dx%d)\n",
                     attributes.width, attributes.height, x, y, screen.width, screen.height);
        XCloseDisplay(display);
        return 1;
    }
    XImage* image =
        XGetImage(display, root, x, y, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::fprintf(stderr, "morva-window-picture: the display's picture at the window cannot be read\n");
        XCloseDisplay(display);
        return 1;
    }
    const int width = image->width, height = image->height;
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            uint8_t* out = rgb.data() + (size_t(row) * size_t(width) + size_t(column)) * 3;
            out[0] = Channel(pixel, image->red_mask);
            out[1] = Channel(pixel, image->green_mask);
            out[2] = Channel(pixel, image->blue_mask);
        }
    XDestroyImage(image);
    XCloseDisplay(display);

    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width);
    png.height = png_uint_32(height);
    png.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&png, argv[2], 0, rgb.data(), width * 3, nullptr)) {
        std::fprintf(stderr, "morva-window-picture: %s: %s\n", argv[2], png.message);
        return 1;
    }
    return 0;
}
