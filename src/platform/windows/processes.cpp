/*
 * Starts windowless child processes, tells whether they still run and ends them with their
 * descendants. start builds one command line, limits what the child inherits, places the child in
 * a job object and records it under its process id. running and end look that id up, and both drop
 * the record once the child is finished with. One mutex guards the record, and callers may use the
 * methods from several threads.
 */
#include "platform/processes.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/windows/command_line.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_error.h"

namespace pellum::platform {
namespace {

// Owns one Win32 handle and closes it on destruction. CreateFileW reports failure as
// INVALID_HANDLE_VALUE and other calls as null; both become null here, so a single test covers
// them.
class Handle {
public:
    explicit Handle(HANDLE h = nullptr) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    Handle(Handle&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        // The old handle moves into `other` and closes when that object is destroyed.
        std::swap(h_, other.h_);
        return *this;
    }
    ~Handle() {
        if (h_) CloseHandle(h_);
    }
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

private:
    HANDLE h_;
};

[[noreturn]] void fail(const std::string& what) {
    // The last error belongs to the thread and later calls may overwrite it, so callers must come
    // here with the failing call's code still in place.
    const DWORD code = GetLastError();
    throw std::system_error(win::win32_error(code), what);
}

// Windows hands .bat and .cmd files to cmd.exe, which would read the arguments
// as shell text: such a child would not get them literally.
bool is_batch_file(const std::wstring& program) {
    if (program.size() < 4) return false;
    // Lowercasing makes "RUN.BAT" match as ".bat".
    std::wstring ext = program.substr(program.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](wchar_t c) { return std::towlower(c); });
    return ext == L".bat" || ext == L".cmd";
}

Handle inheritable_file(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    // TRUE makes the handle inheritable, which a handle must be before it may appear in the
    // child's handle list.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return Handle(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
}

struct Child {
    Handle process;
    Handle job;  // the child and whatever it starts; empty when the system refused one
    std::string kind;
};

class WindowsProcesses final : public Processes {
public:
    int start(const ProcessSpec& spec) override {
        if (spec.argv.empty()) throw std::system_error(std::make_error_code(std::errc::invalid_argument), "no program");
        std::wstring command;
        try {
            std::vector<std::wstring> argv;
            for (const auto& a : spec.argv) argv.push_back(win::to_wide(a));
            // Thrown into the catch below, so that a batch file, unconvertible text and a refused
            // command line reach the caller as the same invalid_argument error.
            if (is_batch_file(argv[0])) throw std::invalid_argument("batch file");
            command = win::command_line(argv);
        } catch (const std::invalid_argument&) {
            throw std::system_error(std::make_error_code(std::errc::invalid_argument), "cannot start " + spec.argv[0]);
        }

        Handle input = inheritable_file(L"NUL", GENERIC_READ, OPEN_EXISTING);
        // Append access keeps what the file already holds and puts each write at its end; the file
        // is created if missing.
        Handle output = spec.output.empty() ? inheritable_file(L"NUL", GENERIC_WRITE, OPEN_EXISTING)
                                            : inheritable_file(spec.output, FILE_APPEND_DATA, OPEN_ALWAYS);
        if (!input || !output) fail("cannot open the output of " + spec.argv[0]);

        // Only these two handles reach the child, not every inheritable handle that
        // another thread of ours holds at this moment.
        HANDLE inherited[] = {input.get(), output.get()};
        SIZE_T list_size = 0;
        // This call is expected to fail: it only reports how many bytes a list with one attribute
        // needs.
        InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
        std::vector<unsigned char> list_buffer(list_size);
        auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_buffer.data());
        if (!InitializeProcThreadAttributeList(attributes, 1, 0, &list_size)) fail("cannot start " + spec.argv[0]);
        // The list keeps a pointer to `inherited` and not a copy, so the array must live until the
        // list is deleted.
        UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof(inherited),
                                  nullptr, nullptr);

        STARTUPINFOEXW startup{};
        // The size of the extended structure, together with EXTENDED_STARTUPINFO_PRESENT, is what
        // makes Windows read lpAttributeList.
        startup.StartupInfo.cb = sizeof(startup);
        startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        startup.StartupInfo.hStdInput = input.get();
        startup.StartupInfo.hStdOutput = output.get();
        startup.StartupInfo.hStdError = output.get();
        startup.lpAttributeList = attributes;

        PROCESS_INFORMATION info{};
        // Suspended until it sits in its job, so that nothing it starts escapes the job.
        const DWORD flags = CREATE_NO_WINDOW | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT;
        // CreateProcessW may write into the command line, hence the mutable data(). Inheritance
        // must be TRUE for the handle list to work; the list then narrows it.
        const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                                            &startup.StartupInfo, &info);
        // Saved because deleting the attribute list could change the last error that fail reads.
        const DWORD start_error = GetLastError();
        DeleteProcThreadAttributeList(attributes);
        if (!started) {
            SetLastError(start_error);
            fail("cannot start " + spec.argv[0]);
        }
        Handle thread(info.hThread);
        Child child{Handle(info.hProcess), Handle(CreateJobObjectW(nullptr, nullptr)), spec.kind};
        // Without a job the child still runs, but end can then stop only the child itself.
        if (child.job && !AssignProcessToJobObject(child.job.get(), child.process.get())) child.job = Handle();
        ResumeThread(thread.get());

        const int pid = static_cast<int>(info.dwProcessId);
        std::lock_guard lock(mutex_);
        // The stored process handle keeps Windows from reusing the id, so a recorded pid cannot
        // come to mean another process.
        started_[pid] = std::move(child);
        return pid;
    }

    bool running(int pid) override {
        std::lock_guard lock(mutex_);
        const auto it = started_.find(pid);
        if (it == started_.end()) return false;
        // A zero timeout only polls: WAIT_TIMEOUT means that the process has not exited.
        if (WaitForSingleObject(it->second.process.get(), 0) == WAIT_TIMEOUT) return true;
        // Closes the process and job handles. The job has no kill-on-close limit, so anything the
        // child left behind keeps running.
        started_.erase(it);
        return false;
    }

    // A windowless child has no console or window to be asked to close, so it is
    // ended at once, together with what it started.
    void end(int pid) override {
        Child child;
        {
            // Removing the record under the lock lets one caller own the ending; a second call for
            // the same pid finds nothing and returns.
            std::lock_guard lock(mutex_);
            const auto it = started_.find(pid);
            if (it == started_.end()) return;
            child = std::move(it->second);
            started_.erase(it);
        }
        if (child.job) TerminateJobObject(child.job.get(), 1);
        else TerminateProcess(child.process.get(), 1);
        // Termination is asynchronous, so wait up to three seconds for the process to be gone. The
        // lock is already released, so other calls are not held up.
        WaitForSingleObject(child.process.get(), 3000);
    }

    void end_all_started(std::string_view kind) override {
        std::vector<int> ours;
        {
            std::lock_guard lock(mutex_);
            for (const auto& [pid, child] : started_)
                if (child.kind == kind) ours.push_back(pid);
        }
        // end takes the same non-recursive mutex and erases from the map, so it must run after the
        // lock and the iteration are over.
        for (const int pid : ours) end(pid);
    }

private:
    std::mutex mutex_;
    std::map<int, Child> started_;
};

}  // namespace

std::shared_ptr<Processes> Processes::system() { return std::make_shared<WindowsProcesses>(); }

// A fixed answer on Windows, whatever rights the process has.
bool runs_as_superuser() { return false; }

}  // namespace pellum::platform
