#include "platform/base/UserDefaults.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/base/AppFolders.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Clock.h"
#include "platform/base/ClockCondition.h"
#include "platform/base/Copying.h"
#include "platform/base/PropertyList.h"
#include "platform/base/Values.h"

namespace base {
namespace fs = std::filesystem;

struct UserDefaults::State {
    std::optional<fs::path> fixedFile;  // empty: follow the data root

    // Lock order: writeMutex, then mutex. writeMutex keeps file writes in the
    // order their snapshots were taken; mutex guards everything below.
    std::mutex writeMutex;
    mutable std::mutex mutex;
    mutable std::condition_variable saved;

    bool loaded = false;
    std::uint64_t generation = 0;
    fs::path file;
    MutableDictionaryPtr values = MutableDictionary::make();
    MutableDictionaryPtr registered = MutableDictionary::make();
    std::uint64_t version = 0;       // bumped by every change
    std::uint64_t savedVersion = 0;  // the version on disk
    bool flushScheduled = false;

    bool dirty() const { return version != savedVersion; }

    // Loads on first use, and (for the standard defaults) again after the
    // data root moved, saving what the old place still owed first.
    void prepare() {
        if (fixedFile) {
            std::lock_guard lock(mutex);
            if (loaded) return;
        } else {
            std::uint64_t current = AppFolders::generation();
            {
                std::lock_guard lock(mutex);
                if (loaded && generation == current) return;
            }
        }
        std::lock_guard writing(writeMutex);
        std::unique_lock lock(mutex);
        std::uint64_t current = fixedFile ? 0 : AppFolders::generation();
        if (loaded && (fixedFile || generation == current)) return;
        if (loaded && dirty()) writeSnapshot(values->immutableCopy(), file);
        file = fixedFile ? *fixedFile : AppFolders::preferences() / kStandardFileName;
        generation = current;
        load();
        loaded = true;
        version = savedVersion = 0;
    }

    // With mutex held.
    void load() {
        values = MutableDictionary::make();
        std::error_code ec;
        if (!fs::exists(file, ec)) return;
        auto read = PropertyList::readFile(file);
        if (!read) {
            if (read.error().domain == PropertyList::kErrorDomain && read.error().code == PropertyList::kMalformed) {
                spdlog::error("defaults {} are not a property list ({}); starting empty", file.string(),
                              read.error().localizedDescription());
                setAsideDamagedFile(file);
            } else {
                spdlog::error("cannot read defaults {}: {}", file.string(), read.error().localizedDescription());
            }
            return;
        }
        auto dictionary = as<Dictionary>(*read);
        if (!dictionary) {
            spdlog::error("defaults {} do not hold a dictionary; starting empty", file.string());
            setAsideDamagedFile(file);
            return;
        }
        values = dictionary->mutableCopy();
    }

    static bool writeSnapshot(const DictionaryPtr& snapshot, const fs::path& file) {
        auto xml = PropertyList::writeXml(snapshot);
        if (!xml) {
            spdlog::error("cannot encode defaults {}: {}", file.string(), xml.error().localizedDescription());
            return false;
        }
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        auto written = writeFileAtomically(file, *xml, 0600);
        if (!written) {
            spdlog::error("cannot write defaults: {}", written.error().localizedDescription());
            return false;
        }
        return true;
    }

    bool flush() {
        std::lock_guard writing(writeMutex);
        DictionaryPtr snapshot;
        fs::path target;
        std::uint64_t snapshotVersion = 0;
        {
            std::lock_guard lock(mutex);
            if (!loaded || !dirty()) return true;
            snapshot = values->immutableCopy();
            target = file;
            snapshotVersion = version;
        }
        bool ok = writeSnapshot(snapshot, target);
        {
            std::lock_guard lock(mutex);
            if (ok && target == file) savedVersion = std::max(savedVersion, snapshotVersion);
            ok = ok && !dirty();
        }
        saved.notify_all();
        return ok;
    }

    void scheduledFlush() {
        {
            std::lock_guard lock(mutex);
            flushScheduled = false;
        }
        flush();
    }
};

namespace {

// One thread writes every defaults file when its delay has passed. It waits
// on the process clock, so a virtual clock decides when writes fall due.
class FlushScheduler {
public:
    static FlushScheduler& shared() {
        static FlushScheduler scheduler;
        return scheduler;
    }

    void schedule(std::weak_ptr<UserDefaults::State> state, TimePoint due) {
        {
            auto lock = condition_.lock();
            entries_.emplace_back(due, std::move(state));
            changed_ = true;
        }
        condition_.notifyAll();
    }

    ~FlushScheduler() {
        {
            auto lock = condition_.lock();
            stopping_ = true;
        }
        condition_.notifyAll();
        thread_.join();
    }

private:
    using Entry = std::pair<TimePoint, std::weak_ptr<UserDefaults::State>>;

    FlushScheduler() : thread_([this] { run(); }) {}

    void run() {
        auto lock = condition_.lock();
        for (;;) {
            if (entries_.empty()) {
                if (stopping_) return;
                condition_.wait(lock, [this] { return stopping_ || !entries_.empty(); });
                continue;
            }
            TimePoint earliest =
                std::min_element(entries_.begin(), entries_.end(), [](auto& a, auto& b) { return a.first < b.first; })
                    ->first;
            TimePoint now = Clock::now();
            if (!stopping_ && now < earliest) {
                changed_ = false;
                condition_.waitUntil(lock, earliest, [this] { return stopping_ || changed_; });
                continue;
            }
            // On the way out everything still waiting is written at once.
            std::vector<Entry> due;
            auto split = std::partition(entries_.begin(), entries_.end(),
                                        [&](const Entry& e) { return !stopping_ && e.first > now; });
            std::move(split, entries_.end(), std::back_inserter(due));
            entries_.erase(split, entries_.end());
            lock.unlock();
            for (auto& [when, weak] : due)
                if (auto state = weak.lock()) state->scheduledFlush();
            due.clear();  // drop the last references outside the lock
            lock.lock();
        }
    }

    ClockCondition condition_;
    std::vector<Entry> entries_;
    bool changed_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the members above exist
};

} // namespace

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

UserDefaults::UserDefaults() : state_(std::make_shared<State>()) {}

UserDefaults::UserDefaults(fs::path file) : state_(std::make_shared<State>()) {
    state_->fixedFile = std::move(file);
}

UserDefaults::~UserDefaults() { state_->flush(); }

ObjectPtr UserDefaults::objectForKey(std::string_view key) const {
    state_->prepare();
    std::lock_guard lock(state_->mutex);
    if (auto value = state_->values->objectForKey(key)) return value;
    return state_->registered->objectForKey(key);
}

std::shared_ptr<String> UserDefaults::stringForKey(std::string_view key) const {
    auto value = objectForKey(key);
    if (auto text = as<String>(value)) return text;
    if (auto number = as<Number>(value)) return String::make(number->stringValue());
    return nullptr;
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    auto value = objectForKey(key);
    if (auto number = as<Number>(value)) return number->integerValue();
    if (auto text = as<String>(value)) return text->integerValue();
    return 0;
}

bool UserDefaults::boolForKey(std::string_view key) const {
    auto value = objectForKey(key);
    if (auto number = as<Number>(value)) return number->boolValue();
    if (auto text = as<String>(value)) return text->boolValue();
    return false;
}

double UserDefaults::doubleForKey(std::string_view key) const {
    auto value = objectForKey(key);
    if (auto number = as<Number>(value)) return number->doubleValue();
    if (auto text = as<String>(value)) return text->doubleValue();
    return 0;
}

float UserDefaults::floatForKey(std::string_view key) const { return static_cast<float>(doubleForKey(key)); }

std::shared_ptr<Data> UserDefaults::dataForKey(std::string_view key) const { return as<Data>(objectForKey(key)); }
std::shared_ptr<Array> UserDefaults::arrayForKey(std::string_view key) const { return as<Array>(objectForKey(key)); }
std::shared_ptr<Dictionary> UserDefaults::dictionaryForKey(std::string_view key) const {
    return as<Dictionary>(objectForKey(key));
}
std::shared_ptr<Date> UserDefaults::dateForKey(std::string_view key) const { return as<Date>(objectForKey(key)); }

bool UserDefaults::setObject(const ObjectPtr& object, std::string_view key) {
    if (object && !PropertyList::isValidPropertyList(object)) {
        spdlog::error("defaults: refused a value for \"{}\" that a property list cannot hold", key);
        return false;
    }
    ObjectPtr stored = object ? deepCopy(object) : nullptr;
    state_->prepare();
    // Setting what is already there changes nothing, so nothing is written:
    // launches set many values again. Equal means equal as stored (a bool is
    // not the integer 1), hence the comparison of the encoded forms.
    ObjectPtr current;
    {
        std::lock_guard lock(state_->mutex);
        current = state_->values->objectForKey(key);
    }
    if (!current && !stored) return true;
    if (current && stored) {
        auto currentXml = PropertyList::writeXml(current);
        auto storedXml = PropertyList::writeXml(stored);
        if (currentXml && storedXml && *currentXml == *storedXml) return true;
    }
    bool schedule = false;
    {
        std::lock_guard lock(state_->mutex);
        if (stored) state_->values->setObjectForKey(std::move(stored), key);
        else state_->values->removeObjectForKey(key);
        ++state_->version;
        schedule = !state_->flushScheduled;
        state_->flushScheduled = true;
    }
    if (schedule) FlushScheduler::shared().schedule(state_, Clock::now() + kFlushDelay);
    return true;
}

void UserDefaults::setString(std::string_view value, std::string_view key) { setObject(String::make(value), key); }
void UserDefaults::setInteger(std::int64_t value, std::string_view key) { setObject(Number::make(value), key); }
void UserDefaults::setBool(bool value, std::string_view key) { setObject(Number::make(value), key); }
void UserDefaults::setDouble(double value, std::string_view key) { setObject(Number::make(value), key); }
void UserDefaults::setFloat(float value, std::string_view key) { setObject(Number::make(value), key); }
void UserDefaults::removeObjectForKey(std::string_view key) { setObject(nullptr, key); }

void UserDefaults::registerDefaults(const Dictionary& defaults) {
    std::vector<Dictionary::Entry> copied;
    defaults.enumerateKeysAndObjects([&](const ObjectPtr& key, const ObjectPtr& value, bool&) {
        copied.emplace_back(key, deepCopy(value));
    });
    std::lock_guard lock(state_->mutex);
    for (auto& [key, value] : copied) state_->registered->setObjectForKey(std::move(value), std::move(key));
}

std::shared_ptr<Dictionary> UserDefaults::dictionaryRepresentation() const {
    state_->prepare();
    std::lock_guard lock(state_->mutex);
    auto merged = state_->registered->mutableCopy();
    merged->addEntriesFromDictionary(*state_->values);
    return merged->immutableCopy();
}

bool UserDefaults::synchronize() {
    state_->prepare();
    return state_->flush();
}

bool UserDefaults::hasUnsavedChanges() const {
    std::lock_guard lock(state_->mutex);
    return state_->dirty();
}

bool UserDefaults::waitUntilSaved(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    return state_->saved.wait_for(lock, timeout, [this] { return !state_->dirty(); });
}

} // namespace base
