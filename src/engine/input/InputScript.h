#pragma once
// Timed input for end-to-end tests (--input-script FILE). One event per line, times in seconds of
// unscaled game time, coordinates in screen pixels from the lower-left corner; '#' starts a comment:
//
//   0.5  key_down     RightArrow        key_up KEY
//   1.0  mouse_move   640 360           mouse_down BUTTON X Y, mouse_up BUTTON X Y (0 left)
//   1.2  touch_down   0 100 200         touch_move ID X Y, touch_up ID X Y
//   1.5  wheel        -1
//   2.0  pad_connect  0                 pad_disconnect PAD
//   2.1  pad_down     0 A               pad_up PAD BUTTON, pad_axis PAD AXIS VALUE
//   3.0  focus        false
//   3.5  text         my map            typed text (the words joined by single spaces)
//   9.0  quit
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace bg {

class InputScript {
public:
    struct Entry {
        double time;
        InputEvent event;
    };

    // None, with an error line naming the file and line, when a line does not read.
    static std::optional<InputScript> Parse(std::string_view text, const std::string& source);
    static std::optional<InputScript> Load(const std::string& path);

    // Feeds every event due by `now`, in file order for equal times.
    void FeedUntil(double now);
    bool finished() const { return m_next >= m_entries.size(); }
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    size_t m_next = 0;
};

}  // namespace bg
