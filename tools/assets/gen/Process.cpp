/*
 * Starts external programs and puts finished files in place. runProgram spawns a program with its
 * stderr sent to a file in the work folder, waits for it, and turns a bad end into a message built
 * from that file's tail. writeFileAtomically writes beside the target and hands over to moveInto,
 * which renames or, when that fails, copies and deletes.
 */
#include "tools/assets/gen/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace lv::assets {

std::string runProgram(const std::vector<std::string>& argv, const std::string& workDir) {
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which outlive the spawn; the null added below
    // marks the end of the list.
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    std::string errPath = workDir + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return argv[0] + ": cannot start (" + std::strerror(rc) + ")";

    int status = 0;
    // A signal can interrupt waitpid before the child has ended; EINTR therefore means waiting
    // again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return argv[0] + ": wait failed";
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {};

    std::ifstream err(errPath);
    std::stringstream text;
    text << err.rdbuf();
    std::string tail = text.str();
    // Only the last 400 bytes go into the message: a text of 1000 bytes loses its first 600.
    if (tail.size() > 400)
        tail = tail.substr(tail.size() - 400);
    std::string why = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                        : "killed by signal " + std::to_string(WTERMSIG(status));
    return argv[0] + " failed (" + why + "): " + tail;
}

bool writeFileAtomically(const std::string& path, const std::string& text) {
    std::string tmp = path + ".part";
    {
        // The block ends the stream's life, so the file is closed before moveInto renames it.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << text;
        if (!out.flush())
            return false;
    }
    return moveInto(tmp, path);
}

bool moveInto(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (!ec)
        return true;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        return false;
    std::filesystem::remove(from, ec);
    return true;
}

} // namespace lv::assets
