// assetgen: writes the default asset pack.
//
//   assetgen --out DIR --stamps DIR [--sheet FILE] [--previews DIR] [--po DIR] [--jobs N] [--force]
//   assetgen --list-voices [CODE]     the voice lines (of a language) as "file<TAB>sentence" rows
//   assetgen --voices-pot             the translators' template of the voice lines
//
// The languages' lines come from the catalogues in --po (the source tree's po/ by default) and are
// made after the English ones, whose lengths they are paced by.
// Every catalogue entry is made by its recipe unless its stamp (a hash of the entry, its recipe version
// and the generator version) says that the files in the pack are already the ones the recipe makes.
// Entries are made in parallel on a pool of threads; skeletons come last because their talking
// animations are timed on the voice files.
#include "engine/audio/Mp3Info.h"
#include "tools/assets/Catalogue.h"
#include "tools/assets/gen/Languages.h"
#include "tools/assets/gen/Process.h"
#include "tools/assets/gen/Recipes.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace lv::assets;

namespace {

// An empty path means that the option was not given; just `out` and `stamps` are required.
struct Options {
    std::string out, stamps, sheet, previews;
    // LV_PO_DIR is a macro set outside this code; --po replaces it.
    std::string po = LV_PO_DIR;
    // 0 stands for one thread per available hardware thread, chosen in runAll.
    unsigned jobs = 0;
    bool force = false;
};

bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the option and moves `i` past it, so the loop does not read the
        // value as an option. False when the option is the last argument.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        if (a == "--out") {
            if (!value(o.out))
                return false;
        } else if (a == "--stamps") {
            if (!value(o.stamps))
                return false;
        } else if (a == "--sheet") {
            if (!value(o.sheet))
                return false;
        } else if (a == "--previews") {
            if (!value(o.previews))
                return false;
        } else if (a == "--po") {
            if (!value(o.po))
                return false;
        } else if (a == "--jobs") {
            std::string n;
            if (!value(n))
                return false;
            // atoi gives 0 for text that does not begin with a number, which then means the
            // default number of threads.
            o.jobs = static_cast<unsigned>(std::atoi(n.c_str()));
        } else if (a == "--force") {
            o.force = true;
        } else {
            return false;
        }
    }
    return !o.out.empty() && !o.stamps.empty();
}

// Hardware threads this process may run on (a CPU mask or a container may allow fewer than the
// machine has).
unsigned hardwareThreads() {
    // The 0 below asks about the calling thread. If the call fails, the standard library's count
    // is used, and since that may be 0 when unknown, it is raised to at least 1.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Mixes in one byte at a time by xor and multiplication, wrapping round in 64 bits. Bytes are read
// as unsigned so that those above 127 are not sign-extended. The result always has 16 hex digits,
// and the buffer holds one more for the end mark.
std::string hashHex(const std::string& text) {
    unsigned long long h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", h);
    return buf;
}

// A file that cannot be opened reads as an empty string. upToDate relies on this: a missing stamp
// can never equal a 16-digit hash.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What an entry's files depend on, as one string.
std::string recipeKey(const Entry& e, const VoiceLength& voiceLength) {
    // The bars keep neighbouring fields from running together: without them 1 followed by 23 would
    // give the same key as 12 followed by 3. Any change to what is written here changes the hashes
    // and makes the entries concerned again.
    std::ostringstream k;
    k << "gen" << kGeneratorVersion << '|' << static_cast<int>(e.kind) << '|' << e.name << '|' << e.recipe
      << '|' << e.a << '|' << e.b << '|' << e.text << '|' << e.texture << '|' << e.maxSeconds << '|';
    if (e.fillSeconds > 0)
        k << "fill" << e.fillSeconds << '|';
    // Putting the English line's length into the key makes a translation again when that length
    // changes. The English file must therefore be in the pack before this key is worked out.
    if (!e.language.empty() && e.kind == Kind::Voice) // paced by its English line
        k << e.language << kTranslatedVoiceVersion << '|' << voiceLength(englishNameOf(e)) << '|';
    switch (e.kind) {
    case Kind::Picture: {
        auto it = pictureBook().find(e.recipe);
        k << (it == pictureBook().end() ? 0 : it->second.version);
        break;
    }
    case Kind::Sound:
    case Kind::Voice:
    case Kind::Music:
        k << soundRecipeVersion(e);
        break;
    case Kind::Particle:
        k << particleRecipeVersion(e);
        break;
    case Kind::Skeleton:
        k << skeletonRecipeKey(e, voiceLength);
        break;
    default:
        break;
    }
    return k.str();
}

// Generator::run asks this of the catalogue's entries before any work starts, so a missing recipe
// is reported at once and not halfway through.
bool hasRecipe(const Entry& e) {
    switch (e.kind) {
    case Kind::Picture:
        return pictureBook().count(e.recipe) > 0;
    case Kind::Sound:
    case Kind::Voice:
    case Kind::Music:
        return hasSoundRecipe(e);
    case Kind::Particle:
        return hasParticleRecipe(e);
    case Kind::Skeleton:
        return hasSkeletonRecipe(e);
    default:
        return true; // fonts, atlases and runtime files are not made on their own
    }
}

bool madeHere(const Entry& e) {
    return e.kind != Kind::Font && e.kind != Kind::Runtime && e.kind != Kind::Atlas;
}

// Draws into the worker's own folder and then moves the file, so the fixed name picture.png cannot
// clash between threads. The lookup with at() throws for an unknown recipe, which runAll turns
// into an error.
std::string makePicture(const Entry& e, const Job& job) {
    auto canvas = pictureBook().at(e.recipe).draw(e);
    if (!canvas)
        return "recipe drew nothing";
    std::string tmp = job.workDir + "/picture.png";
    if (!canvas->savePng(tmp))
        return "cannot write PNG";
    if (!moveInto(tmp, job.packDir + "/images/" + e.name))
        return "cannot move PNG into the pack";
    return {};
}

// Brings the pack up to date in one call of run(). Worker threads share `errors_` under `mutex_`
// and the atomic counters; the remaining members are set before the workers start or used after
// they are joined.
class Generator {
  public:
    explicit Generator(Options o) : opt_(std::move(o)) {}

    int run() {
        auto start = std::chrono::steady_clock::now();
        for (const char* sub : {"images", "sounds", "music", "skeletons", "particles"})
            fs::create_directories(fs::path(opt_.out) / sub);
        fs::create_directories(opt_.stamps);
        if (!opt_.previews.empty())
            fs::create_directories(opt_.previews);
        for (const auto& e : entries())
            if (madeHere(e) && !hasRecipe(e))
                fail(e.name, "no recipe '" + e.recipe + "'");
        // All missing recipes are gathered first, so one run names every one of them and then
        // makes nothing.
        if (!errors_.empty())
            return report(start);
        // Translation problems are printed but do not enter `errors_`, so an incomplete catalogue
        // does not change the exit status.
        std::vector<std::string> problems;
        translated_ = languageVoices(entries(), opt_.po, opt_.stamps + "/work/catalogues", problems);
        for (Entry& picture :
             languagePictures(entries(), opt_.po, opt_.stamps + "/work/catalogues", problems))
            translated_.push_back(std::move(picture));
        for (const std::string& p : problems)
            std::fprintf(stderr, "assetgen: %s\n", p.c_str());
        // Translated names contain their folder, as in "it/a.mp3", so both the stamp and the file
        // need a subfolder for the language.
        for (const auto& e : translated_) {
            fs::create_directories(fs::path(opt_.stamps) / e.language);
            fs::create_directories(fs::path(opt_.out) / folderOf(e.kind) / e.language);
        }

        // Both lists hold pointers. `translated_` must not grow once its addresses are taken, as a
        // reallocation would leave them dangling.
        std::vector<const Entry*> first, last;
        for (const auto& e : entries()) {
            if (!madeHere(e))
                continue;
            (e.kind == Kind::Skeleton ? last : first).push_back(&e);
        }
        // Translated lines are paced by the length of their English line, so they wait for the
        // second round, like the skeletons.
        for (const auto& e : translated_)
            last.push_back(&e);
        // runAll joins its threads before it returns, so every voice file made in the first round
        // is on disk when the second round measures lengths.
        runAll(first);
        runAll(last);
        prune();
        std::string err = writeTextCatalogues(opt_.po, opt_.out, opt_.stamps + "/work/catalogues");
        if (!err.empty())
            fail("locale", err);
        if (!writeFileAtomically(opt_.out + "/NOTICE.txt", packNotice() + languagesNotice()))
            fail("NOTICE.txt", "cannot write the pack's notice");
        // Skipped after any error, since the sheet would then be drawn from an incomplete pack.
        if (errors_.empty() && !opt_.sheet.empty())
            contactSheet();
        return report(start);
    }

  private:
    Options opt_;
    std::vector<Entry> translated_; // the languages' voice lines
    // Guards `errors_`, which the workers add to through fail().
    std::mutex mutex_;
    std::vector<std::string> errors_;
    std::atomic<int> made_{0}, current_{0};
    // A plain int is enough: prune runs on the main thread after the workers have been joined.
    int pruned_ = 0;
    // Set when a picture or skeleton is made or a file is pruned from images; contactSheet uses it
    // to decide whether to draw again.
    std::atomic<bool> picturesChanged_{false};

    void fail(const std::string& name, const std::string& why) {
        std::lock_guard<std::mutex> lock(mutex_);
        errors_.push_back(name + ": " + why);
    }

    // Measured from the file in the pack, not from the recipe. A missing or unreadable file counts
    // as 0 seconds.
    double voiceLength(const std::string& file) const {
        eng::Mp3Info info = eng::readMp3File(opt_.out + "/sounds/" + file);
        return info.valid ? info.seconds : 0.0;
    }

    std::string stampPath(const Entry& e) const { return opt_.stamps + "/" + e.name + ".stamp"; }

    // The stamp alone is not enough: files may have been deleted from the pack since it was
    // written, so each one is looked for as well.
    bool upToDate(const Entry& e, const std::string& hash) const {
        if (opt_.force || readFile(stampPath(e)) != hash)
            return false;
        for (const auto& f : packFilesOf(e))
            if (!fs::exists(fs::path(opt_.out) / f))
                return false;
        // A skeleton also needs its atlas. The last five characters of the name give way to
        // ".atlas", so the name must end in a five-character extension.
        if (e.kind == Kind::Skeleton) {
            std::string atlas = e.name.substr(0, e.name.size() - 5) + ".atlas";
            if (!fs::exists(fs::path(opt_.out) / "skeletons" / atlas))
                return false;
        }
        return true;
    }

    void makeOne(const Entry& e, unsigned worker) {
        VoiceLength lengths = [this](const std::string& f) { return voiceLength(f); };
        std::string hash = hashHex(recipeKey(e, lengths));
        if (upToDate(e, hash)) {
            ++current_;
            return;
        }
        // The folder is numbered by worker, so threads never share one. It is emptied before each
        // entry so that nothing left by the last one is picked up.
        Job job{opt_.out, opt_.stamps + "/work/" + std::to_string(worker), opt_.previews};
        std::error_code ec;
        fs::remove_all(job.workDir, ec);
        fs::create_directories(job.workDir);
        std::string err;
        switch (e.kind) {
        case Kind::Picture:
            err = makePicture(e, job);
            break;
        case Kind::Sound:
        case Kind::Voice:
        case Kind::Music:
            err = makeSound(e, job);
            break;
        case Kind::Particle:
            err = makeParticle(e, job);
            break;
        case Kind::Skeleton:
            err = makeSkeleton(e, job, lengths);
            break;
        default:
            break;
        }
        if (!err.empty()) {
            fail(e.name, err);
            return;
        }
        // Written after the recipe has finished, so that an entry whose making fails or is cut
        // short gets no new stamp.
        if (!writeFileAtomically(stampPath(e), hash))
            fail(e.name, "cannot write stamp");
        if (e.kind == Kind::Picture || e.kind == Kind::Skeleton)
            picturesChanged_ = true;
        ++made_;
    }

    void runAll(const std::vector<const Entry*>& list) {
        unsigned threads = opt_.jobs ? opt_.jobs : hardwareThreads();
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t) {
            // `t` is captured by value because the loop changes it while threads are starting. The
            // rest can be captured by reference, since the threads are joined before those
            // variables go away.
            pool.emplace_back([&, t] {
                // The atomic counter hands each index to exactly one thread. With 3 entries and 2
                // threads, whoever finishes first takes index 2, and both stop on reading 3 or
                // more.
                for (std::size_t i; (i = next++) < list.size();) {
                    // An exception that left the thread's function would end the whole program, so
                    // it becomes an error of this entry and the worker carries on.
                    try {
                        makeOne(*list[i], t);
                    } catch (const std::exception& ex) {
                        fail(list[i]->name, ex.what());
                    }
                }
            });
        }
        for (auto& th : pool)
            th.join();
    }

    // Removes files that no entry makes any more (renamed or dropped names, half-written files), so
    // that the pack holds exactly the catalogue.
    void prune() {
        std::set<std::string> wanted;
        for (const auto& e : entries()) {
            for (const auto& f : packFilesOf(e))
                wanted.insert(f);
            // Atlases are not made as entries of their own, but upToDate expects them beside the
            // skeletons, so they must not be pruned.
            if (e.kind == Kind::Atlas)
                wanted.insert("skeletons/" + e.name);
        }
        std::vector<std::string> folders = {"images", "sounds", "music", "skeletons", "particles"};
        for (const auto& e : translated_) {
            wanted.insert(packFilesOf(e).front());
            folders.push_back(std::string(folderOf(e.kind)) + "/" + e.language);
        }
        // Many entries share one language folder. unique removes only neighbours that are equal,
        // hence the sort before it.
        std::sort(folders.begin(), folders.end());
        folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
        for (const std::string& sub : folders) {
            std::error_code ec;
            // The listing does not descend into subfolders, which is why the language folders are
            // in the list by themselves. With `ec` a folder that cannot be opened is passed over
            // and does not throw.
            for (const auto& f : fs::directory_iterator(fs::path(opt_.out) / sub, ec)) {
                std::string rel = sub + "/" + f.path().filename().string();
                if (f.is_regular_file() && !wanted.count(rel)) {
                    fs::remove(f.path(), ec);
                    ++pruned_;
                    if (sub == "images")
                        picturesChanged_ = true;
                }
            }
        }
    }

    void contactSheet() {
        // The sheet is kept when no picture changed, it exists and --force is not given. The scene
        // previews below are then left alone too.
        if (!picturesChanged_ && fs::exists(opt_.sheet) && !opt_.force)
            return;
        std::string err = makeContactSheet(opt_.out, opt_.sheet);
        if (!err.empty())
            fail("contact sheet", err);
        if (!opt_.previews.empty()) {
            err = makeScenePreviews(opt_.out, opt_.previews);
            if (!err.empty())
                fail("scene previews", err);
        }
    }

    // Prints the errors and the counts, and returns the exit status: 0 without errors, otherwise
    // 1. A wrong command line gives 2 in main.
    int report(std::chrono::steady_clock::time_point start) {
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const auto& e : errors_)
            std::fprintf(stderr, "assetgen: error: %s\n", e.c_str());
        std::printf("assetgen: %d made, %d up to date, %d stale files removed, %.2f s\n", made_.load(),
                    current_.load(), pruned_, s);
        return errors_.empty() ? 0 : 1;
    }
};

} // namespace

int main(int argc, char** argv) {
    if ((argc == 2 || argc == 3) && std::string(argv[1]) == "--list-voices") {
        // One voice line a row: its file name, a tab, the sentence it speaks (for
        // tools/assets/measure-voices.sh).
        std::vector<Entry> lines = entries();
        if (argc == 3) {
            std::vector<std::string> problems;
            // The process id in the name keeps two listings that run at once out of each other's
            // folder.
            fs::path scratch = fs::temp_directory_path() / ("assetgen-" + std::to_string(getpid()));
            lines = languageVoices(entries(), LV_PO_DIR, scratch.string(), problems);
            std::error_code ignored;
            fs::remove_all(scratch, ignored);
            // languageVoices returns all the languages together, so the others are dropped here.
            // An unknown code leaves no lines and prints nothing.
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [&](const Entry& e) { return e.language != argv[2]; }),
                        lines.end());
        }
        for (const auto& e : lines)
            if (e.kind == Kind::Voice)
                std::printf("%s\t%s\n", englishNameOf(e).c_str(), e.text.c_str());
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--voices-pot") {
        std::fputs(voicesTemplate(entries()).c_str(), stdout);
        return 0;
    }
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::fprintf(
            stderr,
            "usage: assetgen --out DIR --stamps DIR [--sheet FILE] [--previews DIR] [--po DIR] "
            "[--jobs N] [--force]\n       assetgen --list-voices [CODE]\n       assetgen --voices-pot\n");
        return 2;
    }
    return Generator(std::move(o)).run();
}
