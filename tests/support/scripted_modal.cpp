/*
 * Stands in for the platform's modal host while an instance lives: each dialog, beep and end
 * request is appended to calls, and answers come from the front of per-kind queues, with fixed
 * defaults when a queue is empty. Tests fill the queues before acting and read calls, messages()
 * and count() afterwards.
 */
#include "support/scripted_modal.h"

#include <algorithm>

namespace pentarix::test {

// Construction installs this object as the host and destruction sets no host at all, whichever
// host was installed before.
ScriptedModal::ScriptedModal() { platform::setModalHost(this); }

ScriptedModal::~ScriptedModal() { platform::setModalHost(nullptr); }

int ScriptedModal::messageBox(QWidget* owner, const QString& text, const QString& title, int style) {
    // Plain messages go through the detailed path with an empty detail, so both are recorded and
    // answered alike.
    return detailedMessageBox(owner, text, QString(), title, style);
}

int ScriptedModal::detailedMessageBox(QWidget* owner, const QString& text, const QString& detail,
                                      const QString& title, int style) {
    calls.push_back({Call::Kind::Message, owner, text, title, style, detail});
    if (!messageAnswers.empty()) {
        const int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    // The low four bits of style pick the button set; only a Yes/No question defaults to No,
    // everything else to OK.
    return (style & 0x0F) == platform::style::kYesNo ? platform::answer::kNo : platform::answer::kOk;
}

QString ScriptedModal::inputBox(QWidget* owner, const QString& prompt, const QString& title, const QString&) {
    calls.push_back({Call::Kind::Input, owner, prompt, title, 0, QString()});
    if (inputAnswers.empty()) return QString();
    const QString answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

QString ScriptedModal::openFileName(QWidget* owner, const platform::FileDialogRequest& request) {
    fileRequests.push_back(request);
    calls.push_back({Call::Kind::OpenFile, owner, request.fileName, request.title, 0, QString()});
    if (fileAnswers.empty()) return QString();
    const QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QString ScriptedModal::saveFileName(QWidget* owner, const platform::FileDialogRequest& request) {
    fileRequests.push_back(request);
    calls.push_back({Call::Kind::SaveFile, owner, request.fileName, request.title, 0, QString()});
    if (fileAnswers.empty()) return QString();
    const QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

bool ScriptedModal::printDialog(QWidget* owner, QPrinter&, int firstPage, int lastPage) {
    // The style field carries the page count: pages 2 to 5 record 4.
    calls.push_back({Call::Kind::Print, owner, QString(), QString(), lastPage - firstPage + 1, QString()});
    if (printAnswers.empty()) return false;
    const bool answer = printAnswers.front();
    printAnswers.pop_front();
    return answer;
}

void ScriptedModal::beep() {
    // Beeps and end requests have no owner; endApplication only records the status.
    calls.push_back({Call::Kind::Beep, nullptr, QString(), QString(), 0, QString()});
}

void ScriptedModal::endApplication(int status) {
    calls.push_back({Call::Kind::End, nullptr, QString(), QString(), status, QString()});
}

QStringList ScriptedModal::messages() const {
    QStringList texts;
    for (const Call& call : calls) {
        if (call.kind == Call::Kind::Message) texts << call.text;
    }
    return texts;
}

int ScriptedModal::count(Call::Kind kind) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [kind](const Call& c) { return c.kind == kind; }));
}

} // namespace pentarix::test
