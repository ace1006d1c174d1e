#include "HHistory.h"

#include "HHistoryStore.h"
#include "HIniFile.h"
#include "HLogPrint.h"
#include "HProgramDir.h"
#include "HStringTable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kHistorySection = "History";
constexpr const char* kBackupSection = "Backup";
// After a failed attempt the database is not asked again for a backup's
// question within this time: a download never waits on a server that is away.
constexpr std::chrono::seconds kQuietAfterFailure{60};

std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A password in a keyword string ("password=...") or in a URI's user part
// ("postgresql://user:secret@host/...").
bool HoldsPassword(const std::string& url) {
    const std::string lower = Lower(url);
    if (lower.find("password=") != std::string::npos)
        return true;
    const std::size_t scheme = lower.find("://");
    if (scheme == std::string::npos)
        return false;
    const std::size_t at = lower.find('@', scheme + 3);
    const std::size_t slash = lower.find('/', scheme + 3);
    if (at == std::string::npos || (slash != std::string::npos && slash < at))
        return false;
    return lower.substr(scheme + 3, at - scheme - 3).find(':') != std::string::npos;
}

} // namespace

HHistorySettings HHistorySettings::Read() {
    HHistorySettings s;
    const std::string dir = HProgramDir::WithSlash(HProgramDir::DataDir());
    const HIniFile ini(HProgramDir::SettingsPath());
    s.spoolPath = dir + kSpoolName;
    s.reuseMinutes = std::max(0, ini.GetInt(kBackupSection, "ReuseMinutes", kDefaultReuseMinutes));
    const char* env = std::getenv("RP57_HISTORY_URL");
    if (env && *env) {
        s.url = env;
        return s;
    }
    s.url = ini.GetString(kHistorySection, "Url", "");
    if (HoldsPassword(s.url)) {
        s.problem = HStringTable::Get(HStringTable::kHistoryPassword);
        s.url.clear();
        return s;
    }
    if (s.url.empty())
        s.url = std::string(HHistoryStore::kSqlitePrefix) + dir + kDatabaseName;
    return s;
}

std::string HHistorySettings::Shown() const {
    if (!HoldsPassword(url))
        return url;
    std::string shown;
    for (std::size_t i = 0; i < url.size();) {
        const std::size_t next = url.find(' ', i);
        std::string word = url.substr(i, next - i);
        if (Lower(word).starts_with("password="))
            word = "password=...";
        shown += (shown.empty() ? "" : " ") + word;
        i = next == std::string::npos ? url.size() : next + 1;
    }
    const std::size_t scheme = shown.find("://");
    const std::size_t at = shown.find('@');
    if (scheme != std::string::npos && at != std::string::npos) {
        const std::size_t colon = shown.find(':', scheme + 3);
        if (colon != std::string::npos && colon < at)
            shown = shown.substr(0, colon) + ":..." + shown.substr(at);
    }
    return shown;
}

HHistory::HHistory(HHistorySettings settings) : m_settings(std::move(settings)) {}
HHistory::~HHistory() = default;

void HHistory::DropDatabase() {
    m_database.reset();
}

HHistoryStore* HHistory::Database(std::string& error) {
    if (m_database)
        return m_database.get();
    if (!m_settings.problem.empty()) {
        error = m_settings.problem;
        return nullptr;
    }
    if (m_settings.url == std::string(HHistoryStore::kSqlitePrefix) + m_settings.spoolPath) {
        error = "the history and its spool are the same file";
        return nullptr;
    }
    m_database = HHistoryStore::Open(m_settings.url, error);
    if (!m_database) {
        m_failedOnce = true;
        m_lastFailure = std::chrono::steady_clock::now();
        HLOG_ER("history %s: %s", m_settings.Shown().c_str(), error.c_str());
    }
    return m_database.get();
}

HHistoryStore* HHistory::Spool(bool create, std::string& error) {
    if (m_spool)
        return m_spool.get();
    std::error_code ec;
    if (!create && !std::filesystem::exists(m_settings.spoolPath, ec))
        return nullptr;
    m_spool = HHistoryStore::Open(HHistoryStore::kSqlitePrefix + m_settings.spoolPath, error);
    return m_spool.get();
}

int HHistory::DeliverLocked(std::string* notice) {
    std::string error;
    HHistoryStore* spool = Spool(false, error);
    if (!spool)
        return 0;
    std::vector<std::string> uids;
    if (!spool->Uids(uids, error) || uids.empty())
        return 0;
    HHistoryStore* database = Database(error);
    if (!database)
        return -1;
    int sent = 0;
    for (const std::string& uid : uids) {
        HHistoryRecord record;
        if (!spool->Get(uid, record, error)) {
            HLOG_ER("history spool %s: %s", uid.c_str(), error.c_str());
            continue;
        }
        // Sent first, then taken from the spool: a stop in between sends it
        // again, and the database keeps a uid once.
        if (!database->Add(record, error)) {
            HLOG_ER("history %s: %s", m_settings.Shown().c_str(), error.c_str());
            DropDatabase();
            return sent > 0 ? sent : -1;
        }
        if (!spool->Remove(uid, error))
            HLOG_ER("history spool %s: %s", uid.c_str(), error.c_str());
        ++sent;
    }
    if (sent > 0) {
        HLOG_D1("history: %d spooled records sent", sent);
        m_told = false;
        if (notice)
            *notice = HStringTable::Format(HStringTable::kHistoryDelivered, {std::to_string(sent)});
    }
    return sent;
}

int HHistory::Deliver(std::string* notice) {
    std::lock_guard lock(m_mutex);
    return DeliverLocked(notice);
}

std::int64_t HHistory::Waiting() {
    std::lock_guard lock(m_mutex);
    std::string error;
    HHistoryStore* spool = Spool(false, error);
    std::int64_t records = 0, images = 0;
    return spool && spool->Counts(records, images, error) ? records : 0;
}

HHistoryKept HHistory::Record(HHistoryRecord record) {
    std::lock_guard lock(m_mutex);
    record.Complete();
    HHistoryKept kept;
    std::string delivered;
    DeliverLocked(&delivered);
    std::string why;
    if (HHistoryStore* database = Database(why)) {
        if (database->Add(record, why)) {
            kept.stored = true;
            kept.notice = delivered;
            return kept;
        }
        DropDatabase();
        HLOG_ER("history %s: %s", m_settings.Shown().c_str(), why.c_str());
    }
    std::string spoolWhy;
    HHistoryStore* spool = Spool(true, spoolWhy);
    if (spool && spool->Add(record, spoolWhy)) {
        kept.spooled = true;
        HLOG_ER("history record %s kept in the spool", record.uid.c_str());
        if (!m_told)
            kept.notice =
                HStringTable::Format(HStringTable::kHistorySpooled, {why, m_settings.spoolPath});
        m_told = true;
        return kept;
    }
    m_spool.reset();
    HLOG_ER("history record lost: %s / %s", why.c_str(), spoolWhy.c_str());
    kept.notice = HStringTable::Format(HStringTable::kHistoryLost, {why, spoolWhy});
    return kept;
}

bool HHistory::Radios(std::vector<HRadioSummary>& out, std::string& error) {
    std::lock_guard lock(m_mutex);
    DeliverLocked(nullptr);
    HHistoryStore* database = Database(error);
    if (database && database->Radios(out, error))
        return true;
    DropDatabase();
    return false;
}

bool HHistory::Timeline(const std::string& serial, std::vector<HHistoryRecord>& out,
                        std::string& error) {
    std::lock_guard lock(m_mutex);
    DeliverLocked(nullptr);
    HHistoryStore* database = Database(error);
    if (database && database->Timeline(serial, out, error))
        return true;
    DropDatabase();
    return false;
}

bool HHistory::Image(const std::string& hash, HMemoryImage& image, std::string& error) {
    std::lock_guard lock(m_mutex);
    HHistoryStore* database = Database(error);
    if (!database)
        return false;
    return database->Image(hash, image, error);
}

std::optional<HHistoryRead> HHistory::EarlierRead(const std::string& serial,
                                                  const std::string& bench, std::int64_t since,
                                                  int accessLevel) {
    std::lock_guard lock(m_mutex);
    std::string error;
    std::vector<HHistoryStore*> stores;
    const bool quiet = !m_database && m_failedOnce &&
                       std::chrono::steady_clock::now() - m_lastFailure < kQuietAfterFailure;
    if (HHistoryStore* database = quiet ? nullptr : Database(error))
        stores.push_back(database);
    if (HHistoryStore* spool = Spool(false, error))
        stores.push_back(spool);
    std::optional<HHistoryRead> best;
    HHistoryStore* from = nullptr;
    for (HHistoryStore* store : stores) {
        std::optional<HHistoryRecord> read;
        if (!store->LatestRead(serial, bench, since, accessLevel, read, error)) {
            HLOG_ER("history: %s", error.c_str());
            continue;
        }
        if (read && (!best || read->time > best->record.time)) {
            best = HHistoryRead{*read, nullptr};
            from = store;
        }
    }
    if (!best)
        return std::nullopt;
    // A write recorded anywhere since (also one still in the spool) means
    // the radio no longer holds what was read.
    for (HHistoryStore* store : stores) {
        bool written = true;
        if (!store->WrittenSince(serial, best->record.time, written, error) || written)
            return std::nullopt;
    }
    HMemoryImage image{};
    if (!from->Image(best->record.readHash, image, error)) {
        HLOG_ER("history: %s", error.c_str());
        return std::nullopt;
    }
    best->image = std::make_shared<const HMemoryImage>(image);
    return best;
}

HHistoryWriter::HHistoryWriter(HHistory& history)
    : m_history(history), m_thread([this] { Run(); }) {}

HHistoryWriter::~HHistoryWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void HHistoryWriter::Post(HHistoryRecord record, Tell tell) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.emplace_back(std::move(record), std::move(tell));
    }
    m_wake.notify_all();
}

void HHistoryWriter::Flush() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void HHistoryWriter::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty())
            return; // stopped, and everything kept
        auto [record, tell] = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        const HHistoryKept kept = m_history.Record(std::move(record));
        if (tell && !kept.notice.empty())
            tell(kept.notice);
        lock.lock();
        m_busy = false;
        m_idle.notify_all();
    }
}
