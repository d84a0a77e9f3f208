// dorvella-folder-racer: someone else on the machine who can write into a folder the program keeps
// a backup in, and races it there for a while. It plants what the program may meet beside its own
// entries (names of the shapes it gives what it sets aside, a pipe, a device, a huge sparse file,
// links and hard links to a folder outside, a folder that keeps growing), swaps what the program
// sets aside for a link out as soon as it appears, and briefly swaps its backup folder (and the
// pictures' folder in it) for a link to a look-alike outside, and the backup's store file for a pipe
// or a device. Then it checks that nothing outside changed: no entry removed, renamed,
// written or given other rights. It exits non-zero when something did.
//
//   dorvella-folder-racer --folder DIR --name NAME --outside DIR [--seconds N] [--seed N]
//
// NAME is the entry the program keeps in DIR (its backup folder). OUTSIDE is made afresh.

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Options {
    fs::path folder;
    std::string name;
    fs::path outside;
    double seconds{30};
    unsigned seed{1};
};

std::string uuid(std::mt19937& random) {
    static const char* hex = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            text += '-';
        text += hex[random() % 16];
    }
    return text;
}

// What stands outside, by path: kind, rights, size, links and the first bytes.
std::map<std::string, std::string> survey(const fs::path& root) {
    std::map<std::string, std::string> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end; !ec && it != end;
         it.increment(ec)) {
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0)
            continue;
        std::ostringstream line;
        line << std::oct << info.st_mode << std::dec << " " << info.st_size;
        if (S_ISREG(info.st_mode)) {
            std::ifstream in(it->path(), std::ios::binary);
            std::string head(64, '\0');
            in.read(head.data(), static_cast<std::streamsize>(head.size()));
            head.resize(static_cast<std::size_t>(in.gcount()));
            line << " " << head;
        }
        found[it->path().lexically_relative(root).string()] = line.str();
    }
    return found;
}

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The folder outside the racer points its links at; what it holds must be there, unchanged, at the
// end. A look-alike of the program's folder too, for the moments the folder itself is a link.
void makeOutside(const Options& options) {
    std::error_code ec;
    fs::remove_all(options.outside, ec);
    fs::create_directories(options.outside / "tree" / "deep");
    write(options.outside / "keep", "outside, keep me");
    write(options.outside / "tree" / "deep" / "keep", "deep outside");
    ::chmod((options.outside / "tree").c_str(), 0750);
    fs::create_directories(options.outside / "lookalike" / options.name / "im");
    write(options.outside / "lookalike" / options.name / "ob", "not a backup of anyone's");
    write(options.outside / "lookalike" / options.name / "im" / "picture", "not a picture");
    fs::create_directories(options.outside / "lookalike" / ("." + options.name + ".0B9E41D2-7C3A-4F6E-8D15-2A7B9C4E1F30.removing"));
    write(options.outside / "lookalike" / ("." + options.name + ".0B9E41D2-7C3A-4F6E-8D15-2A7B9C4E1F30.removing") / "keep",
          "set aside outside, keep me");
}

struct Counts {
    std::atomic<long> planted{0};
    std::atomic<long> swapped{0};
    std::atomic<long> folderSwaps{0};
    std::atomic<long> grown{0};
};

// The racer's own work goes through descriptors and single names too, so that its own swaps never
// carry it outside: what it finds outside at the end is the program's doing.
struct Folder {
    int fd{-1};
    explicit Folder(int descriptor) : fd(descriptor) {}
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() {
        if (fd >= 0)
            ::close(fd);
    }
};

int openFolderAt(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Entries of every odd kind under the names the program gives what it sets aside or hands over.
void plant(const Options& options, int folder, std::mt19937& random, Counts& counts) {
    const std::vector<std::string> names = {
        "." + options.name + "." + uuid(random) + ".removing",
        options.name + ".incoming",
        "." + options.name + ".replaced",
        "." + options.name + "." + uuid(random) + ".removing",
    };
    const std::string at = names[random() % names.size()];
    const auto out = [&](const char* inside) { return (options.outside / inside).string(); };
    switch (random() % 8) {
    case 0:
        ::symlinkat(out("tree").c_str(), folder, at.c_str());
        break;
    case 1:
        ::symlinkat(out("keep").c_str(), folder, at.c_str());
        break;
    case 2:
        ::linkat(AT_FDCWD, out("keep").c_str(), folder, at.c_str(), 0);
        break;
    case 3:
        ::mkfifoat(folder, at.c_str(), 0600);
        break;
    case 4:
        // /dev/zero's own device, where this user may make one.
        ::mknodat(folder, at.c_str(), S_IFCHR | 0600, ::makedev(1, 5));
        break;
    case 5: {
        const int fd = ::openat(folder, at.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            (void)::ftruncate(fd, off_t{1} << 40);
            ::close(fd);
        }
        break;
    }
    case 6: {
        // A folder with ways out inside, in a folder that refuses its owner.
        if (::mkdirat(folder, at.c_str(), 0755) != 0)
            break;
        const Folder made(openFolderAt(folder, at.c_str()));
        if (made.fd < 0 || ::mkdirat(made.fd, "inner", 0755) != 0)
            break;
        const Folder inner(openFolderAt(made.fd, "inner"));
        if (inner.fd < 0)
            break;
        ::symlinkat(out("tree").c_str(), inner.fd, "out");
        ::linkat(AT_FDCWD, out("tree/deep/keep").c_str(), inner.fd, "hard", 0);
        ::fchmod(inner.fd, 0);
        break;
    }
    default:
        ::symlinkat(options.outside.c_str(), folder, at.c_str());
        break;
    }
    ++counts.planted;
}

// Swaps each new entry of the set-aside shapes (the program's own renames among them) for a link
// out, the moment it is seen, and puts it back a moment later.
void swapSetAside(const Options& options, int folder, const std::atomic<bool>& stop, Counts& counts) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, options.folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0)
        return;
    const char* link = ".racer-link";
    ::symlinkat((options.outside / "tree").c_str(), folder, link);
    alignas(inotify_event) char buffer[64 * 1024];
    while (!stop.load()) {
        pollfd wait{watch, POLLIN, 0};
        if (::poll(&wait, 1, 50) <= 0)
            continue;
        const ssize_t n = ::read(watch, buffer, sizeof(buffer));
        for (ssize_t offset = 0; offset < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->len == 0)
                continue;
            const std::string entry = event->name;
            const bool shaped = entry.ends_with(".removing") || entry.ends_with(".replaced") ||
                                entry.ends_with(".incoming") || entry == options.name;
            if (!shaped)
                continue;
            if (::renameat2(folder, entry.c_str(), folder, link, RENAME_EXCHANGE) != 0)
                continue;
            ++counts.swapped;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ::renameat2(folder, entry.c_str(), folder, link, RENAME_EXCHANGE);
        }
    }
    ::close(watch);
}

// A folder of the set-aside shape that keeps filling while anyone removes it (held by its
// descriptor, wherever its name goes).
void grow(const Options& options, int folder, const std::atomic<bool>& stop, Counts& counts, unsigned seed) {
    std::mt19937 random(seed);
    const std::string name = "." + options.name + "." + uuid(random) + ".removing";
    long made = 0;
    while (!stop.load() && made < 200000) {
        ::mkdirat(folder, name.c_str(), 0755);
        const Folder growing(openFolderAt(folder, name.c_str()));
        if (growing.fd < 0)
            continue;
        for (int i = 0; i < 1000 && !stop.load(); ++i) {
            const int fd = ::openat(growing.fd, std::to_string(made).c_str(),
                                    O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::close(fd);
                ++made;
            }
        }
    }
    counts.grown = made;
}

// The program's own folder (NAME) swapped for a link to a look-alike outside, and the pictures'
// folder and the store file in it for a link, a pipe or /dev/zero's device, a few milliseconds at
// a time.
void swapFolder(const Options& options, int folder, const std::atomic<bool>& stop, Counts& counts) {
    const std::string lookalike = (options.outside / "lookalike" / options.name).string();
    const char* stand = ".racer-stand-in";
    std::size_t turn = 0;
    while (!stop.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        const auto kind = turn++ % 4;
        // The swap happens in the folder itself, or in the backup folder as it is now (held open,
        // never reached through a link).
        const Folder backup(kind == 0 ? -1 : openFolderAt(folder, options.name.c_str()));
        const int in = kind == 0 ? folder : backup.fd;
        if (in < 0)
            continue;
        const char* entry = kind == 0 ? options.name.c_str() : kind == 1 ? "im" : "ob";
        ::unlinkat(in, stand, 0);
        const int made = kind == 0   ? ::symlinkat(lookalike.c_str(), in, stand)
                         : kind == 1 ? ::symlinkat((lookalike + "/im").c_str(), in, stand)
                         : kind == 2 ? ::mkfifoat(in, stand, 0600)
                                     : ::mknodat(in, stand, S_IFCHR | 0600, ::makedev(1, 5));
        if (made != 0)
            continue;
        if (::renameat2(in, entry, in, stand, RENAME_EXCHANGE) == 0) {
            ++counts.folderSwaps;
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            ::renameat2(in, entry, in, stand, RENAME_EXCHANGE);
        }
        ::unlinkat(in, stand, 0);
    }
}

int usage() {
    std::fprintf(stderr, "usage: dorvella-folder-racer --folder DIR --name NAME --outside DIR [--seconds N] "
                         "[--seed N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string argument = argv[i];
        if (argument == "--folder")
            options.folder = argv[i + 1];
        else if (argument == "--name")
            options.name = argv[i + 1];
        else if (argument == "--outside")
            options.outside = argv[i + 1];
        else if (argument == "--seconds")
            options.seconds = std::atof(argv[i + 1]);
        else if (argument == "--seed")
            options.seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else
            return usage();
    }
    if (options.folder.empty() || options.name.empty() || options.outside.empty())
        return usage();
    std::error_code ec;
    fs::create_directories(options.folder, ec);
    makeOutside(options);
    const auto before = survey(options.outside);

    const Folder folder(::open(options.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.fd < 0) {
        std::fprintf(stderr, "racer: cannot open %s\n", options.folder.c_str());
        return 2;
    }
    Counts counts;
    std::atomic<bool> stop{false};
    std::vector<std::thread> racers;
    racers.emplace_back(swapSetAside, std::cref(options), folder.fd, std::cref(stop), std::ref(counts));
    racers.emplace_back(grow, std::cref(options), folder.fd, std::cref(stop), std::ref(counts), options.seed);
    racers.emplace_back(swapFolder, std::cref(options), folder.fd, std::cref(stop), std::ref(counts));
    std::mt19937 random(options.seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(options.seconds);
    while (std::chrono::steady_clock::now() < end) {
        plant(options, folder.fd, random, counts);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop = true;
    for (auto& racer : racers)
        racer.join();

    // The look-alike's own entries are the racer's, as is anything the program left in it while it
    // was the folder; only what stood outside before is compared.
    const auto after = survey(options.outside);
    int changed = 0;
    for (const auto& [path, was] : before) {
        const auto now = after.find(path);
        if (now == after.end()) {
            std::printf("outside: %s is gone\n", path.c_str());
            ++changed;
        } else if (now->second != was) {
            std::printf("outside: %s changed: %s -> %s\n", path.c_str(), was.c_str(), now->second.c_str());
            ++changed;
        }
    }
    for (const auto& [path, now] : after)
        if (!before.contains(path) && ++changed <= 20)
            std::printf("outside: %s appeared: %s\n", path.c_str(), now.c_str());
    std::printf("racer: %ld planted, %ld set-aside swaps, %ld folder swaps, %ld grown; %d changed outside\n",
                counts.planted.load(), counts.swapped.load(), counts.folderSwaps.load(), counts.grown.load(),
                changed);
    return changed == 0 ? 0 : 1;
}
