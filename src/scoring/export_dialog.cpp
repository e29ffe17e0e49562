/*
 * Asks which extra columns an export of the examinee list should carry, then asks for a file and
 * writes it. start creates the dialog, which is deleted when it closes, and opens it window-modal.
 * Continue calls goOn, which hides the dialog, fetches the rows through the callback, asks for the
 * target path and writes the file. It writes the preview's frozen snapshot when the parent preview
 * has a printout, and the live rows otherwise. A scope guard accepts the dialog on every exit from
 * goOn, and Cancel rejects it.
 */
#include "scoring/export_dialog.h"
#include "data/left_to_right.h"

#include "data/value_text.h"
#include "platform/clock.h"
#include "platform/file_dialog.h"
#include "platform/fonts.h"
#include "platform/handlers.h"
#include "platform/modal.h"
#include "platform/report/preview_window.h"
#include "scoring/export_texts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace pentarix {

namespace texts = export_texts;

// The rows come through a callback that is called only when the user continues, so the list is
// looked up at that moment rather than when the dialog opens.
ExportDialog::ExportDialog(QWidget* preview, list_export::Format format, std::function<RecordView*()> rows,
                           QString clinic)
    : QDialog(preview), format_(format), rows_(std::move(rows)), clinic_(std::move(clinic)) {
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(texts::kDialogTitle);
    setLayoutDirection(Qt::RightToLeft);
    setFont(fonts::nazanin(11));
    auto* intro = new QLabel(texts::kDialogIntro, this);
    withAnswers = new QCheckBox(texts::kWithAnswers, this);
    withAnswers->setObjectName(QStringLiteral("withAnswers"));
    withoutNames = new QCheckBox(texts::kWithoutNames, this);
    withoutNames->setObjectName(QStringLiteral("withoutNames"));
    continueButton = new QPushButton(texts::kContinue, this);
    continueButton->setObjectName(QStringLiteral("continueButton"));
    // Enter triggers Continue.
    continueButton->setDefault(true);
    cancelButton = new QPushButton(texts::kCancel, this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(continueButton);
    buttons->addWidget(cancelButton);
    auto* column = new QVBoxLayout(this);
    column->addWidget(intro);
    column->addWidget(withAnswers);
    column->addWidget(withoutNames);
    column->addSpacing(8);
    column->addLayout(buttons);
    setMinimumWidth(320);

    connectHandler(continueButton, &QPushButton::clicked, this, &ExportDialog::goOn);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

ExportDialog* ExportDialog::start(QWidget* preview, list_export::Format format, std::function<RecordView*()> rows,
                                  const QString& clinic) {
    auto* dialog = new ExportDialog(preview, format, std::move(rows), clinic);
    // Accept and reject both close the dialog and so delete it; the returned pointer is valid only
    // until then.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() makes the dialog window-modal and returns at once, without waiting for a choice.
    dialog->open();
    return dialog;
}

list_export::Options ExportDialog::options() const {
    list_export::Options options;
    options.answers = withAnswers->isChecked();
    // The box asks for leaving names out, so its state is inverted here.
    options.names = !withoutNames->isChecked();
    return options;
}

QString ExportDialog::askForTarget() {
    platform::FileDialogRequest request;
    request.title = texts::kSaveTitle;
    request.directory = platform::documentsFolder();
    request.fileName = list_export::proposedFileName(clinic_, platform::now().date(), format_);
    switch (format_) {
    case list_export::Format::Csv:
        request.filter = texts::kCsvFilter;
        break;
    case list_export::Format::Xlsx:
        request.filter = texts::kExcelFilter;
        break;
    case list_export::Format::Sav:
        request.filter = texts::kSpssFilter;
        break;
    }
    QString path = platform::modal().saveFileName(parentWidget(), request);
    const QString ending = list_export::ending(format_);
    // An empty path, meaning no choice, is returned as is. Otherwise the format's ending is added
    // when missing, compared without case, so "list.CSV" keeps its name.
    if (!path.isEmpty() && !path.endsWith(ending, Qt::CaseInsensitive)) path += ending;
    return path;
}

void ExportDialog::goOn() {
    const list_export::Options chosen = options();
    QWidget* preview = parentWidget();
    // The choice is made: the dialog goes before the file dialog comes.
    hide();
    // Runs on every return below, including the early ones, so the dialog always ends accepted and
    // deleted.
    const auto done = qScopeGuard([this] { accept(); });
    const int boxStyle = platform::style::kIconExclamation | platform::style::kRightToLeftReading;
    // Either a missing callback or a null result counts as no list.
    RecordView* rows = rows_ ? rows_() : nullptr;
    if (!rows) {
        platform::modal().messageBox(preview, texts::kNoList, texts::kFailedTitle, boxStyle);
        return;
    }
    const QString target = askForTarget();
    if (target.isEmpty()) return;
    // The list as its preview shows it, frozen when it was shown.
    const auto* shown = qobject_cast<report::PreviewWindow*>(preview);
    const list_export::Result result =
        shown && shown->printout()
            ? list_export::write(shown->printout()->rows().snapshot(), rows->store(), chosen, format_, target, preview)
            : list_export::write(*rows, chosen, format_, target, preview);
    if (result.ok()) {
        platform::modal().messageBox(
            preview, texts::kSaved + QLatin1Char('\n') + shownPath(target), texts::kSavedTitle,
            platform::style::kIconInformation | platform::style::kRightToLeftReading);
    } else if (result.failure != list_export::Failure::Cancelled) {
        platform::modal().messageBox(preview, list_export::failureText(result, target), texts::kFailedTitle, boxStyle);
    }
}

} // namespace pentarix
