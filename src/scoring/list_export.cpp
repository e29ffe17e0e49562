/*
 * Fills the list's captions from three text sets and wraps the list writer. A view is first
 * snapshotted, then the rows are frozen with the options and captions, read from the store under a
 * progress window, and written with the same progress callback. It also builds the proposed file
 * name.
 */
#include "scoring/list_export.h"

#include "common/module7.h"
#include "data/record_view.h"
#include "platform/long_work.h"
#include "scoring/export_texts.h"
#include "scoring/report_texts.h"
#include "testing/frm_test_texts.h"

namespace pentarix::list_export {

ListTexts listTexts() {
    namespace r = report_texts;
    namespace e = export_texts;
    namespace t = frm_test_texts;
    ListTexts texts;
    // Fifteen column captions in list order; the last five are the factors, repeated in factors.
    texts.captions = {r::kListLabel2,  e::kFirstName,   e::kLastName,    r::kListLabel6,  r::kListLabel10,
                      r::kListLabel4,  r::kListLabel1,  r::kListLabel7,  e::kDate,        e::kTime,
                      r::kListLabel11, r::kListLabel12, r::kListLabel13, r::kListLabel17, r::kListLabel18};
    texts.factors = {r::kListLabel11, r::kListLabel12, r::kListLabel13, r::kListLabel17, r::kListLabel18};
    // The captions are padded for the test window's layout.
    texts.options = {t::kOption1Caption.trimmed(), t::kOption2Caption.trimmed(), t::kOption3Caption.trimmed(),
                     t::kOption4Caption.trimmed(), t::kOption5Caption.trimmed()};
    return texts;
}

QStringList headers(const Options& options) {
    return headers(options, listTexts());
}

Result write(RecordView& rows, const Options& options, Format format, const QString& target, QWidget* owner) {
    return write(rows.snapshot(), rows.store(), options, format, target, owner);
}

Result write(RowSnapshot rows, const DataStore& store, const Options& options, Format format,
             const QString& target, QWidget* owner) {
    FrozenList list(std::move(rows), options, listTexts());
    // The progress total is the number of rows in the frozen list; a read that stops early is
    // reported as Cancelled, and nothing is written.
    platform::LongWork work(owner, export_texts::kProgress, list.count());
    const Going going = [&work](int done) { return work.advance(done); };
    if (!list.read(store, going)) return {Failure::Cancelled};
    return write(list, format, target, going);
}

QString proposedFileName(const QString& clinic, const QDate& day, Format format) {
    // simplified trims and collapses inner whitespace, and both kinds of slash become dashes, so
    // the name cannot add folders. An empty clinic name gives just the date and the ending, with
    // no leading blank.
    QString name = clinic.simplified();
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    QString date = SolarHijriDate(day);
    date.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (!name.isEmpty()) name += QLatin1Char(' ');
    return name + date + ending(format);
}

} // namespace pentarix::list_export
