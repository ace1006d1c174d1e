// Where the history is kept, from the environment and the settings file; a
// password in the settings file refused; texts and times as the records keep them.
#include "HHistory.h"
#include "HHistoryStore.h"
#include "HProgramDir.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

namespace {

// RP57_HOME and RP57_HISTORY_URL for one test, given back after it.
class Home {
public:
    Home() {
        if (const char* url = std::getenv("RP57_HISTORY_URL"))
            m_url = url;
        ::setenv("RP57_HOME", m_dir.Path().c_str(), 1);
        ::unsetenv("RP57_HISTORY_URL");
    }
    ~Home() {
        if (m_url)
            ::setenv("RP57_HISTORY_URL", m_url->c_str(), 1);
    }
    void Settings(const std::string& text) const { m_dir.Write("RP57Win.ini", text); }
    [[nodiscard]] const TempDir& Dir() const { return m_dir; }

private:
    TempDir m_dir;
    std::optional<std::string> m_url;
};

} // namespace

TEST(HistorySettings, TheEmbeddedFileUnlessTheSettingsOrTheEnvironmentNameAServer) {
    Home home;
    const std::string dir = HProgramDir::WithSlash(HProgramDir::DataDir());
    HHistorySettings s = HHistorySettings::Read();
    EXPECT_EQ(s.url, "sqlite:" + dir + "history.sqlite");
    EXPECT_EQ(s.spoolPath, dir + "history-spool.sqlite");
    EXPECT_EQ(s.reuseMinutes, 10);
    EXPECT_EQ(s.problem, "");

    home.Settings("[history]\nurl=postgresql://rp57@shop/rp57\n[Backup]\nReuseMinutes=3\n");
    s = HHistorySettings::Read();
    EXPECT_EQ(s.url, "postgresql://rp57@shop/rp57");
    EXPECT_EQ(s.reuseMinutes, 3);
    home.Settings("[Backup]\nReuseMinutes=-4\n");
    EXPECT_EQ(HHistorySettings::Read().reuseMinutes, 0);

    // The environment wins, and may carry what the settings file may not.
    home.Settings("[History]\nUrl=host=a dbname=b\n");
    ::setenv("RP57_HISTORY_URL", "host=c dbname=d password=e", 1);
    s = HHistorySettings::Read();
    EXPECT_EQ(s.url, "host=c dbname=d password=e");
    EXPECT_EQ(s.problem, "");
    EXPECT_EQ(s.Shown(), "host=c dbname=d password=...");
    ::unsetenv("RP57_HISTORY_URL");
}

TEST(HistorySettings, APasswordInTheSettingsFileIsRefusedAndNothingIsSent) {
    const struct {
        const char* url;
        bool password;
        const char* shown;
    } cases[] = {
        {"postgresql://rp57:secret@shop/rp57", true, "postgresql://rp57:...@shop/rp57"},
        {"host=shop dbname=rp57 PASSWORD=secret", true, "host=shop dbname=rp57 password=..."},
        {"postgresql://rp57@shop/rp57", false, "postgresql://rp57@shop/rp57"},
        // A port is no password, nor an '@' past the host.
        {"postgresql://shop:5432/rp57?application_name=a@b", false,
         "postgresql://shop:5432/rp57?application_name=a@b"},
        {"host=shop dbname=rp57", false, "host=shop dbname=rp57"},
    };
    for (const auto& c : cases) {
        Home home;
        home.Settings(std::string("[History]\nUrl=") + c.url + "\n");
        const HHistorySettings s = HHistorySettings::Read();
        EXPECT_EQ(!s.problem.empty(), c.password) << c.url;
        EXPECT_EQ(s.url.empty(), c.password) << c.url;
        HHistorySettings shown;
        shown.url = c.url;
        EXPECT_EQ(shown.Shown(), c.shown) << c.url;
    }
    // Refused: what is recorded waits in the spool, and says why.
    Home home;
    home.Settings("[History]\nUrl=postgresql://rp57:secret@shop/rp57\n");
    HHistory history(HHistorySettings::Read());
    HHistoryRecord r;
    r.radio.serial = "1";
    const HHistoryKept kept = history.Record(r);
    EXPECT_TRUE(kept.spooled);
    EXPECT_NE(kept.notice.find("~/.pgpass"), std::string::npos) << kept.notice;
}

TEST(HistoryText, TextsTimesAndImagesAsTheRecordsKeepThem) {
    EXPECT_EQ(HHistoryText::Clean("Download Complete!\r\nBackup"), "Download Complete!\nBackup");
    EXPECT_EQ(HHistoryText::Clean("a\rb\x01\tc\x7F"), "a\\x0Db\\x01\tc\\x7F");
    EXPECT_EQ(HHistoryText::Clean("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(HHistoryText::Clean("\xC3(\xE2\x82"), "\\xC3(\\xE2\\x82");
    EXPECT_EQ(HHistoryText::Clean("\xC0\xAF"), "\\xC0\\xAF");          // overlong '/'
    EXPECT_EQ(HHistoryText::Clean("\xED\xA0\x80"), "\\xED\\xA0\\x80"); // a surrogate
    EXPECT_EQ(HHistoryText::Clean("\xF0\x9F\x93\xBB"), "\xF0\x9F\x93\xBB");

    EXPECT_EQ(HHistoryText::UtcTime(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(HHistoryText::ParseTime("2026-03-01T12:04:05Z"), 1772366645);
    EXPECT_EQ(HHistoryText::ParseTime("2026-03-01T12:04Z"), 1772366640);
    // The last second of a year: every field at its greatest.
    EXPECT_EQ(HHistoryText::ParseTime("2026-12-31T23:59:59Z"), 1798761599);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(HHistoryText::ParseTime("2026-03-01"), 1772323200);
    EXPECT_EQ(HHistoryText::ParseTime("2026-03-01 12:04"), 1772366640);
    EXPECT_EQ(HHistoryText::LocalTime(1772366645), "2026-03-01 12:04:05");
    for (const char* bad : {"", "yesterday", "2026-13-01", "2026-03-01 25:00", "2026-03-01x",
                            "2026-03-01 12", "2026-03-01 12:04:05 trailing"})
        EXPECT_FALSE(HHistoryText::ParseTime(bad)) << bad;

    HMemoryImage image{};
    image[0] = 0xAB;
    image[kImageSize - 1] = 0x0F;
    const std::string hex = HHistoryText::ToHex(image);
    EXPECT_EQ(hex.substr(0, 4), "ab00");
    HMemoryImage back{};
    ASSERT_TRUE(HHistoryText::FromHex(hex, back));
    EXPECT_TRUE(back == image);
    EXPECT_FALSE(HHistoryText::FromHex(hex.substr(1), back));
    EXPECT_FALSE(HHistoryText::FromHex("zz" + hex.substr(2), back));
    std::string upper = hex;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    upper[2] = 'F';
    ASSERT_TRUE(HHistoryText::FromHex(upper, back));
    EXPECT_EQ(back[1], 0xF0);
}
