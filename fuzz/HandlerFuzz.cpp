// libFuzzer target: message sequences fed to the game's host (HandlerFeed.h). The host's own log
// lines go to stderr: run.sh runs it with -close_fd_mask=2.
#include <cstddef>
#include <cstdint>

#include "HandlerFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bg::handler_feed::FeedHost({data, size});
    return 0;
}
