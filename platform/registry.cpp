/*
 * Keeps each hive's key tree in memory and in step with its text file. One HiveStore per hive
 * caches the parsed tree together with the file's stat signature. Each access first takes an
 * in-process mutex and then a cross-process file lock, and rereads the file only when its
 * signature changed. RegKey holds only a hive and a normalized path, and each of its operations
 * runs a lambda through read or write, so every call looks the key up again. write saves by atomic
 * replacement and records the new signature. A file that fails to parse is renamed aside and the
 * tree starts empty.
 */
#include "platform/registry.h"

#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <mutex>

#include "platform/device_root.h"
#include "platform/file_lock.h"
#include "platform/message_box.h"
#include "platform/registry_tree.h"
#include "platform/text.h"
#include "platform/whole_file.h"

namespace lexaro::platform {

namespace {

// Identity of the file content last read: a replaced file has a new inode.
struct FileSignature {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    // Seconds and nanoseconds are folded into one count, so 5 s plus 250 ns gives 5000000250.
    int64_t mtimeNs = 0;
    bool operator==(const FileSignature&) const = default;
};

// nullopt when stat fails, as for a missing file, which refresh treats as an empty hive.
std::optional<FileSignature> signatureOf(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return std::nullopt;
    return FileSignature{st.st_dev, st.st_ino, st.st_size,
                         int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

class HiveStore {
public:
    explicit HiveStore(Hive hive) : hive_(hive) {}

    // Runs `f` on the current tree under the hive's lock.
    template <typename F>
    auto read(F&& f) {
        // The mutex serializes threads of this process and FileLock serializes processes, always
        // taken in that order.
        std::lock_guard guard(mutex_);
        FileLock lock(lockPath());
        refresh();
        // The const view keeps read callbacks from changing a tree that would then never be saved.
        return f(static_cast<const RegistryNode&>(*root_));
    }

    // Runs `f`, which returns true when it changed the tree, and saves.
    bool write(const std::function<bool(RegistryNode&)>& f) {
        std::lock_guard guard(mutex_);
        FileLock lock(lockPath());
        refresh();
        // A hive that exists but could not be read must not be replaced by
        // one built from nothing.
        if (unread_) return false;
        if (!f(*root_)) return false;
        return save();
    }

private:
    fs::path filePath() const { return registryDir() / hiveFileName(hive_); }
    fs::path lockPath() const { return registryDir() / (hiveFileName(hive_) + ".lock"); }

    // Decides whether the cached tree is still current. A changed device root discards it, and an
    // unchanged signature keeps it. Otherwise the tree is rebuilt as empty and then filled from
    // the file when possible.
    void refresh() {
        // A test or a tool may switch the device root within one process.
        fs::path file = filePath();
        if (file != loadedFrom_) {
            root_.reset();
            signature_.reset();
            loadedFrom_ = file;
        }
        auto sig = signatureOf(file);
        // After a missing file both signatures are nullopt, so the same empty tree is reused until
        // the file appears.
        if (root_ && !unread_ && sig == signature_) return;
        signature_ = sig;
        root_ = std::make_unique<RegistryNode>();
        unread_ = false;
        // A missing file counts as an empty hive that may be saved, unlike an unreadable one.
        if (!sig) return;
        auto text = readWholeFile(file);
        if (!text) {
            // Seen as empty and kept from saving; tried again next time.
            unread_ = true;
            // Clearing the signature makes the next refresh read again even if the file is
            // unchanged.
            signature_.reset();
            return;
        }
        std::string error;
        auto parsed = parseHive(*text, &error);
        if (parsed) {
            root_ = std::move(*parsed);
            return;
        }
        // root_ stays the fresh empty tree, so the settings the file held start from their
        // defaults.
        keepDamagedFileAside(file, error);
    }

    void keepDamagedFileAside(const fs::path& file, const std::string& error) {
        auto stamp = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", std::localtime(&stamp));
        fs::path aside = file;
        aside += std::string(".damaged-") + buf;
        std::error_code ec;
        for (int n = 1; fs::exists(aside, ec); ++n) {
            aside = file;
            aside += std::string(".damaged-") + buf + "-" + std::to_string(n);
        }
        // A failed rename is ignored, and the report names the intended target either way.
        fs::rename(file, aside, ec);
        // After the rename, stat fails on the next refresh and the empty tree is kept.
        signature_.reset();
        std::string text = "The registry file " + file.string() + " is damaged (" + error +
                           ").\nIt was kept as " + aside.string() +
                           " and the settings it held start from their defaults.";
        messageBox(utf8ToUtf16(text), u"Registry", kMbOk | kMbIconStop);
    }

    bool save() {
        // Only the header comment differs between the two hives.
        std::string text = serializeHive(*root_, hive_ == Hive::LocalMachine ? "HKEY_LOCAL_MACHINE"
                                                                             : "HKEY_CURRENT_USER");
        fs::path file = filePath();
        if (!writeFileAtomically(file, text.data(), text.size())) {
            // The change did not reach the disk: drop it with the tree, so
            // no later read shows it and no later save stores it unasked.
            root_.reset();
            signature_.reset();
            return false;
        }
        // Recording the new signature keeps this process from rereading its own write.
        signature_ = signatureOf(file);
        return true;
    }

    Hive hive_;
    std::mutex mutex_;
    // Null until the first refresh, and reset whenever a save fails.
    std::unique_ptr<RegistryNode> root_;
    std::optional<FileSignature> signature_;
    bool unread_ = false;  // the file exists but could not be read
    fs::path loadedFrom_;
};

// Function-local statics, each built on first use and shared by every thread.
HiveStore& store(Hive hive) {
    static HiveStore machine(Hive::LocalMachine);
    static HiveStore user(Hive::CurrentUser);
    return hive == Hive::LocalMachine ? machine : user;
}

// An empty path, or one made only of separators, yields the root itself. Parts match without
// regard to ASCII case.
const RegistryNode* findNode(const RegistryNode& root, std::string_view path) {
    const RegistryNode* node = &root;
    for (const auto& part : splitKeyPath(path)) {
        node = node->child(part);
        if (!node) return nullptr;
    }
    return node;
}

RegistryNode* findNode(RegistryNode& root, std::string_view path) {
    // The const_cast is sound only because the root passed in is not const.
    return const_cast<RegistryNode*>(findNode(static_cast<const RegistryNode&>(root), path));
}

// Trailing separators of the parent are dropped, so ("A\", "B") gives "A\B" and ("", "B") gives
// "B". The child is not checked.
std::string joinPath(std::string_view parent, std::string_view child) {
    std::string p(parent);
    while (!p.empty() && (p.back() == '\\' || p.back() == '/')) p.pop_back();
    if (p.empty()) return std::string(child);
    return p + "\\" + std::string(child);
}

// The hive file holds one key path per line: a name with a line break
// would split its section and make the whole file unreadable.
bool validNewKeyPath(std::string_view path) { return path.find('\n') == std::string_view::npos; }

// Drops empty parts and unifies separators while keeping case, so "/A//B\" gives "A\B".
std::string normalizedPath(std::string_view path) {
    std::string out;
    for (const auto& part : splitKeyPath(path)) {
        if (!out.empty()) out += '\\';
        out += part;
    }
    return out;
}

}  // namespace

std::string hiveFileName(Hive hive) { return hive == Hive::LocalMachine ? "HKLM.reg" : "HKCU.reg"; }

std::optional<RegKey> RegKey::open(Hive hive, std::string_view path) {
    // Existence is checked only here, and operations on the handle fail once the key is later
    // deleted.
    bool found = store(hive).read([&](const RegistryNode& root) { return findNode(root, path) != nullptr; });
    if (!found) return std::nullopt;
    return RegKey(hive, normalizedPath(path));
}

std::optional<RegKey> RegKey::create(Hive hive, std::string_view path) {
    auto parts = splitKeyPath(path);
    // An empty path stands for the hive's root, which always exists, so the store is never
    // touched.
    if (parts.empty()) return RegKey(hive, "");
    if (!validNewKeyPath(path)) return std::nullopt;
    // The read and the write below are separate locked steps, and ensureChild copes with a key
    // that another process created between them.
    bool exists = store(hive).read([&](const RegistryNode& root) { return findNode(root, path) != nullptr; });
    if (!exists) {
        bool ok = store(hive).write([&](RegistryNode& root) {
            RegistryNode* node = &root;
            for (const auto& part : parts) node = node->ensureChild(part);
            return true;
        });
        // Fails when the hive file exists but could not be read, or when the save fails.
        if (!ok) return std::nullopt;
    }
    return RegKey(hive, normalizedPath(path));
}

bool RegKey::exists() const {
    return store(hive_).read([&](const RegistryNode& root) { return findNode(root, path_) != nullptr; });
}

std::optional<RegValue> RegKey::value(std::string_view name) const {
    return store(hive_).read([&](const RegistryNode& root) -> std::optional<RegValue> {
        // findValue has no const overload, and the value is copied out while the lock is still
        // held.
        auto* node = const_cast<RegistryNode*>(findNode(root, path_));
        if (!node) return std::nullopt;
        if (auto* v = node->findValue(name)) return *v;
        return std::nullopt;
    });
}

std::optional<std::u16string> RegKey::getString(std::string_view name) const {
    auto v = value(name);
    if (!v || (v->type != kRegSz && v->type != kRegExpandSz)) return std::nullopt;
    // len counts UTF-16 units up to the terminator, hence the doubling into a byte count.
    auto len = terminatedLength(v->data.data(), v->data.size());
    if (!len) return std::nullopt;
    return utf16FromLeBytes(v->data.data(), *len * 2);
}

std::optional<uint32_t> RegKey::getDword(std::string_view name) const {
    auto v = value(name);
    if (!v || v->data.size() != 4) return std::nullopt;
    // The type is not checked, and the bytes are little-endian, so 78 56 34 12 gives 0x12345678.
    // The top byte is widened before the shift so the result does not pass through a signed int.
    return v->data[0] | (v->data[1] << 8) | (v->data[2] << 16) | (uint32_t(v->data[3]) << 24);
}

std::optional<std::vector<uint8_t>> RegKey::getBinary(std::string_view name) const {
    // Returns the raw bytes of a value of any type.
    auto v = value(name);
    if (!v) return std::nullopt;
    return v->data;
}

bool RegKey::setValue(std::string_view name, uint32_t type, std::vector<uint8_t> data) {
    return store(hive_).write([&](RegistryNode& root) {
        RegistryNode* node = findNode(root, path_);
        if (!node) return false;
        // A name already present keeps its place and its first spelling, so values enumerate in
        // the order they were first written.
        if (auto* v = node->findValue(name)) {
            v->type = type;
            v->data = std::move(data);
        } else {
            node->values.push_back(RegValue{std::string(name), type, std::move(data)});
        }
        // The file is rewritten even when the new data equals the old.
        return true;
    });
}

bool RegKey::setString(std::string_view name, std::u16string_view text, uint32_t type) {
    // The terminating zero unit is included, which both getString and the serializer's text form
    // require.
    return setValue(name, type, utf16ToLeBytes(text, true));
}

bool RegKey::setDword(std::string_view name, uint32_t v) {
    // Stored little-endian, matching getDword and the serializer's dword: form.
    return setValue(name, kRegDword, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

bool RegKey::setBinary(std::string_view name, std::vector<uint8_t> data) {
    return setValue(name, kRegBinary, std::move(data));
}

bool RegKey::deleteValue(std::string_view name) {
    return store(hive_).write([&](RegistryNode& root) {
        RegistryNode* node = findNode(root, path_);
        if (!node) return false;
        for (auto it = node->values.begin(); it != node->values.end(); ++it) {
            // Removes only the first matching name, and a miss saves nothing.
            if (equalsIgnoreAsciiCase(it->name, name)) {
                node->values.erase(it);
                return true;
            }
        }
        return false;
    });
}

std::optional<std::string> RegKey::subkeyAt(size_t index) const {
    // Each call re-reads the whole list, so indexes can shift if the key changes between calls.
    auto names = subkeys();
    if (index >= names.size()) return std::nullopt;
    return names[index];
}

std::vector<std::string> RegKey::subkeys() const {
    return store(hive_).read([&](const RegistryNode& root) {
        std::vector<std::string> names;
        if (auto* node = findNode(root, path_))
            for (const auto& [key, child] : node->children) names.push_back(child->name);
        return names;
    });
}

std::optional<RegValue> RegKey::valueAt(size_t index) const {
    auto all = values();
    if (index >= all.size()) return std::nullopt;
    return all[index];
}

std::vector<RegValue> RegKey::values() const {
    return store(hive_).read([&](const RegistryNode& root) {
        // A deleted key yields an empty list rather than a failure.
        if (auto* node = findNode(root, path_)) return node->values;
        return std::vector<RegValue>{};
    });
}

std::optional<RegKey> RegKey::openSubkey(std::string_view name) const {
    // A name containing separators reaches deeper keys, since it is simply joined onto this key's
    // path.
    return open(hive_, joinPath(path_, name));
}

std::optional<RegKey> RegKey::createSubkey(std::string_view name) const {
    // Keeps a deleted key from being silently recreated as a parent of the new one.
    if (!exists()) return std::nullopt;
    return create(hive_, joinPath(path_, name));
}

bool RegKey::deleteSubkey(std::string_view name) { return deleteKey(hive_, joinPath(path_, name)); }

bool deleteKey(Hive hive, std::string_view path) {
    auto parts = splitKeyPath(path);
    // The root has no parts, so it cannot be deleted.
    if (parts.empty()) return false;
    return store(hive).write([&](RegistryNode& root) {
        RegistryNode* parent = &root;
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            parent = parent->child(parts[i]);
            if (!parent) return false;
        }
        // Erasing the map entry frees the whole subtree below it.
        return parent->children.erase(lowerAscii(parts.back())) > 0;
    });
}

bool renameKey(Hive hive, std::string_view from, std::string_view to) {
    auto src = splitKeyPath(from), dst = splitKeyPath(to);
    // The target is checked for line breaks, and the source is not, since it already exists.
    if (src.empty() || dst.empty() || !validNewKeyPath(to)) return false;
    return store(hive).write([&](RegistryNode& root) {
        // Since lookup ignores case, a rename that differs only in case finds the source itself
        // here and fails.
        if (findNode(root, to)) return false;
        RegistryNode* srcParent = &root;
        for (size_t i = 0; i + 1 < src.size(); ++i) {
            srcParent = srcParent->child(src[i]);
            if (!srcParent) return false;
        }
        auto it = srcParent->children.find(lowerAscii(src.back()));
        if (it == srcParent->children.end()) return false;
        // The target may not lie inside the source.
        std::string srcNorm = lowerAscii(normalizedPath(from)) + "\\";
        // For example, moving "A\B" to "a\b\C" compares "a\b\c\" with the prefix "a\b\" and is
        // refused. The trailing separator keeps "A\Bx" from counting as inside "A\B".
        if (lowerAscii(normalizedPath(to) + "\\").rfind(srcNorm, 0) == 0) return false;
        std::unique_ptr<RegistryNode> moved = std::move(it->second);
        srcParent->children.erase(it);
        RegistryNode* dstParent = &root;
        // Missing target parents are created only after every check has passed, so a refused
        // rename leaves the tree unchanged.
        for (size_t i = 0; i + 1 < dst.size(); ++i) dstParent = dstParent->ensureChild(dst[i]);
        // The moved key takes the target's spelling, while the map key is its lowercase form.
        moved->name = dst.back();
        dstParent->children[lowerAscii(dst.back())] = std::move(moved);
        return true;
    });
}

}  // namespace lexaro::platform
