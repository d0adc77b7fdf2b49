#pragma once
// A headless world with a main canvas and dialog templates written to a folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestWorld.h"
#include "UiInput.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"

namespace bg::test {

class DialogFixture : public ::testing::Test {
protected:
    DialogFixture() { Screen::SetSize(1920, 1080); }

    // Writes <assets>/<path>.json.
    void WriteTemplate(const std::string& path, const std::string& json) const {
        const std::filesystem::path file = std::filesystem::path(assets.path()) / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    // A dialog root of `size` at the centre with an image that takes hits, a child panel and a
    // button in it; `components` are added after the root's rectangle and image.
    static std::string DialogJson(const std::string& name, const std::string& components,
                                  const std::string& size = "[600, 400]") {
        return R"({"name": ")" + name + R"(", "components": [
                   {"type": "RectTransform", "m_sizeDelta": )" +
               size + R"(},
                   {"type": "Image"})" +
               (components.empty() ? "" : ", " + components) + R"(],
                 "children": [{"name": "Panel", "components": [{"type": "RectTransform"}],
                   "children": [{"name": "Button", "components": [
                     {"type": "RectTransform", "m_sizeDelta": [200, 100]}, {"type": "Image"}, {"type": "Button"}]}]}]})";
    }
    static Vector2 At(float x, float y) { return test::ScreenAt(x, y); }

    TempDir assets;
    TestWorld world{assets.path()};
    UiInput input{world};
    Canvas* canvas = Canvas::Create("MainCanvas");
};

}  // namespace bg::test
