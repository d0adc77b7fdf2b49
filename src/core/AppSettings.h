#pragma once
// Settings of this deployment of the game, not of the player: the ad network's identifiers and
// whether analytics are kept. Read from AppSettings.json among the packaged assets, then from a
// file of the same name in the data folder, whose values win. A file that cannot be read as
// settings is refused as a whole with an error line; the values before it stay.
#include <string>

namespace bg {

class AppSettings {
public:
    static constexpr const char* kFileName = "AppSettings.json";

    // Loaded on first use; needs the platform's folders.
    static AppSettings& Instance();

    // Back to the built-in values, then the assets' file and the data folder's file.
    void Reload();

    const std::string& androidAppId() const { return m_androidAppId; }
    const std::string& iosAppId() const { return m_iosAppId; }
    const std::string& androidInterstitialId() const { return m_androidInterstitialId; }
    const std::string& iosInterstitialId() const { return m_iosInterstitialId; }
    const std::string& androidRewardVideoId() const { return m_androidRewardVideoId; }
    const std::string& iosRewardVideoId() const { return m_iosRewardVideoId; }
    bool analyticsEnabled() const { return m_analyticsEnabled; }
    void setAnalyticsEnabled(bool enabled) { m_analyticsEnabled = enabled; }

private:
    AppSettings();
    void SetDefaults();
    // A file that exists but is not a valid settings file changes nothing and logs an error.
    void ApplyFile(const std::string& path);

    std::string m_androidAppId;
    std::string m_iosAppId;
    std::string m_androidInterstitialId;
    std::string m_iosInterstitialId;
    std::string m_androidRewardVideoId;
    std::string m_iosRewardVideoId;
    bool m_analyticsEnabled = true;
};

}  // namespace bg
