/*
 * Ties a report document to the record view it reads rows from, as that view's listener, and
 * freezes the view's current rows into a fresh Printout whenever a preview is shown or a PDF
 * written. The preview window is made once, deleted when closed and made again on the next Show;
 * actions added are kept and handed to each new window.
 */
#include "platform/report/report.h"

#include "platform/long_work.h"
#include "platform/report/preview_texts.h"
#include "platform/report/preview_window.h"

namespace pentarix::report {

Report::Report(ReportDocument document) : document_(std::move(document)) {}

Report::~Report() {
    // Unregistered so the view no longer calls a report that is gone.
    if (rowSource_) rowSource_->removeListener(this);
}

void Report::setRowSource(RecordView& view) {
    // The same view again is ignored, so the report is not registered twice.
    if (rowSource_ == &view) return;
    if (rowSource_) rowSource_->removeListener(this);
    rowSource_ = &view;
    rowSource_->addListener(this);
}

void Report::viewClosing(RecordView& view) {
    // Once the view closes, later printouts have no rows.
    if (rowSource_ == &view) rowSource_ = nullptr;
}

bool Report::setLabelText(const QString& section, const QString& label, const QString& text) {
    return document_.setLabelText(section, label, text);
}

QString Report::labelText(const QString& section, const QString& label) {
    return document_.labelText(section, label);
}

std::shared_ptr<const Printout> Report::printout() const {
    // Without a row source the printout has no rows, only the other sections.
    Rows rows = rowSource_ ? Rows::of(*rowSource_, document_.boundFields()) : Rows();
    return std::make_shared<const Printout>(document_, std::move(rows));
}

void Report::Show() {
    // Only while no window is open; a closed one deleted itself.
    if (!preview_) {
        preview_ = new PreviewWindow();
        preview_->setAttribute(Qt::WA_DeleteOnClose);
        for (const Action& action : actions_) preview_->addAction(action.name, action.label, action.tip, action.run);
    }
    // Each Show freezes the rows anew, so the preview shows them as they are now.
    preview_->setPrintout(printout());
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
}

PreviewWindow* Report::preview() const { return preview_.data(); }

void Report::addAction(Action action) {
    // An open preview gets the action at once; it is also kept for windows made later.
    if (preview_) preview_->addAction(action.name, action.label, action.tip, action.run);
    actions_.push_back(std::move(action));
}

bool Report::writePdf(const QString& path, QWidget* owner) const {
    // Begun before the rows are read: a long read lets the windows repaint.
    platform::LongWork work(owner, preview_texts::kPdfProgress, 0);
    const std::shared_ptr<const Printout> frozen = printout();
    // The total is known only once the pages are laid out.
    work.setTotal(frozen->pageCount());
    return frozen->writePdf(path, work.unitDone()) == platform::WorkEnd::Done;
}

} // namespace pentarix::report
