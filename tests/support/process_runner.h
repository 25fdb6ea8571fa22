// Runs a program as a separate process, in the "C" locale, and keeps its
// exit status, standard output and standard error byte for byte.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace trasel::testing_support {

struct ProcessResult {
    int Status = -1;  // the exit status; -1 when killed by a signal or not started
    std::string Out;
    std::string Err;
};

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// program with arguments; standard input from stdinPath; standard output and
// error caught in files of the scratch folder, or standard output written to
// outputTo when it is given (/dev/full, say), and then not caught.
inline ProcessResult RunProgram(const std::string& program, std::vector<std::string> arguments,
                                const std::string& stdinPath, const std::string& scratchFolder,
                                const std::string& outputTo = {})
{
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = {"LC_ALL=C"};
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::string(*entry).rfind("LC_", 0) != 0 && std::string(*entry).rfind("LANG", 0) != 0)
            variables.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    const std::string outPath = outputTo.empty() ? scratchFolder + "/stdout" : outputTo;
    const std::string errPath = scratchFolder + "/stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ProcessResult result;
    if (spawned != 0)
        return result;
    int status = 0;
    waitpid(pid, &status, 0);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.Err = ReadWholeFile(errPath);
    if (outputTo.empty()) {
        result.Out = ReadWholeFile(outPath);
        std::remove(outPath.c_str());
    }
    std::remove(errPath.c_str());
    return result;
}

}  // namespace trasel::testing_support
