/*
 * Builds the settings in layers: built-in defaults first, then the JSON file in the assets folder,
 * then the one in the persistent data folder. ApplyFile lays one file over the values gathered so
 * far, so a file needs to name only the settings it changes. Each file counts entirely or not at
 * all, and a rejected one leaves the earlier layers in force.
 */
#include "core/AppSettings.h"

#include <nlohmann/json.hpp>

#include "engine/DeviceScope.h"
#include "engine/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

namespace bg {

namespace {

// Ties a JSON key to the string member it fills, so that one loop serves every text setting; a new
// one needs a row in kTexts.
struct TextSetting {
    const char* key;
    std::string AppSettings::*member;
};

}  // namespace

AppSettings& AppSettings::Instance() {
    return DeviceScope::Instance<AppSettings>([] { return new AppSettings(); });
}

AppSettings::AppSettings() {
    Reload();
}

void AppSettings::SetDefaults() {
    // Used when no settings file can be read: the built-in house service's units.
    m_androidAppId = "house-app";
    m_iosAppId = "house-app";
    m_androidInterstitialId = "house-interstitial";
    m_iosInterstitialId = "house-interstitial";
    m_androidRewardVideoId = "house-reward-video";
    m_iosRewardVideoId = "house-reward-video";
    m_analyticsEnabled = true;
}

void AppSettings::Reload() {
    // Resetting first lets a setting that has since been removed from the files fall back to its
    // default.
    SetDefaults();
    // The order decides who wins: with iosAppId "a" in the assets and "b" in the persistent data,
    // "b" stays.
    for (const std::string& folder : {Platform::AssetsPath(), Platform::PersistentDataPath()})
        if (!folder.empty()) ApplyFile(folder + "/" + kFileName);
}

void AppSettings::ApplyFile(const std::string& path) {
    const std::optional<std::string> text = Files::ReadAllText(path);
    if (!text) return;
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so ends
    // in the error below.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        Log::Error("AppSettings: {0} is not a JSON object; its settings are ignored.", path);
        return;
    }
    // Checked as a whole first, so that a bad file changes nothing.
    AppSettings parsed = *this;
    static constexpr TextSetting kTexts[] = {
        {"androidAppId", &AppSettings::m_androidAppId},
        {"iosAppId", &AppSettings::m_iosAppId},
        {"androidInterstitialId", &AppSettings::m_androidInterstitialId},
        {"iosInterstitialId", &AppSettings::m_iosInterstitialId},
        {"androidRewardVideoId", &AppSettings::m_androidRewardVideoId},
        {"iosRewardVideoId", &AppSettings::m_iosRewardVideoId},
    };
    for (const auto& [key, value] : json.items()) {
        bool known = false;
        for (const TextSetting& setting : kTexts) {
            if (key != setting.key) continue;
            known = true;
            // Tested before get, which would throw on another type.
            if (!value.is_string()) {
                Log::Error("AppSettings: {0}: \"{1}\" must be a text; the file is ignored.", path, key);
                return;
            }
            parsed.*setting.member = value.get<std::string>();
        }
        if (key == "analyticsEnabled") {
            known = true;
            if (!value.is_boolean()) {
                Log::Error("AppSettings: {0}: \"{1}\" must be true or false; the file is ignored.", path,
                           key);
                return;
            }
            parsed.m_analyticsEnabled = value.get<bool>();
        }
        // An unknown key is only reported; the rest of the file still applies.
        if (!known) Log::Warning("AppSettings: {0}: unknown setting \"{1}\" ignored.", path, key);
    }
    *this = parsed;
}

}  // namespace bg
