// Writes the camera view's test frame: eight colour bars as one raw 1280 x 720 NV12 frame.
//
//     camera-test-frame [PATH]
//
// PATH defaults to the file the video frame provider reads on the receiver.

#include "camera/TestPicture.h"
#include "camera/VideoFrameProvider.h"

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    if (argc > 2 || (argc == 2 && (argv[1][0] == '-'))) {
        std::fprintf(stderr, "usage: %s [PATH]\n  PATH defaults to %s\n", argv[0],
                     VideoFrameProvider::TestFramePath);
        return 2;
    }
    const char *path = argc == 2 ? argv[1] : VideoFrameProvider::TestFramePath;
    const std::vector<std::uint8_t> frame = TestPicture::colourBars();

    std::FILE *file = std::fopen(path, "wb");
    if (!file) {
        std::perror(path);
        return 1;
    }
    const bool written = std::fwrite(frame.data(), 1, frame.size(), file) == frame.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(path);
        return 1;
    }
    std::printf("%s: %zu bytes, 1280 x 720 NV12 colour bars\n", path, frame.size());
    return 0;
}
