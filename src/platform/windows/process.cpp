#include "platform/process.h"

#include "platform/windows/native.h"

#include <QDir>

#include <cstdlib>
#include <string>
#include <vector>

namespace pentarix::platform {

namespace {

// One argument as the C library of the started program splits its command
// line again: quoted when it holds blanks or quotes, backslashes doubled
// before a quote.
void appendQuoted(std::wstring& line, const std::wstring& word) {
    if (!line.empty()) line += L' ';
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += word;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

} // namespace

int enterFolder(const QString& folder) {
    return ::SetCurrentDirectoryW(windows::widePath(folder).c_str()) ? 0 : windows::lastError();
}

int replaceProcess(const QString& program, const QStringList& arguments) {
    // Windows cannot run another program in this process: this one starts
    // it, waits for it and ends with its status.
    const std::wstring path = QDir::toNativeSeparators(program).toStdWString();
    std::wstring line;
    appendQuoted(line, path);
    for (const QString& argument : arguments)
        appendQuoted(line, argument.toStdWString());
    std::vector<wchar_t> writable(line.begin(), line.end());
    writable.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(path.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &started)) {
        return windows::lastError();
    }
    ::CloseHandle(started.hThread);
    ::WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = EXIT_FAILURE;
    ::GetExitCodeProcess(started.hProcess, &status);
    ::CloseHandle(started.hProcess);
    std::_Exit(static_cast<int>(status));
}

QString runningProgramPath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return QString();
        if (length < buffer.size())
            return QDir::fromNativeSeparators(QString::fromWCharArray(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace pentarix::platform
