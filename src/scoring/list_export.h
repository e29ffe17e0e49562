#pragma once

#include "exports/list_files.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QWidget;

namespace pentarix {

class DataStore;
class RecordView;
class RowSnapshot;

// The list of examinees written to a file from the list's window: the
// captions the list shows, and the progress over the window while the
// file is written (exports/list_files.h writes it).
namespace list_export {

// The captions of the list's columns, its factors and the test's options.
ListTexts listTexts();

// The captions of the fields(options) written, in order.
QStringList headers(const Options& options);

// Writes the rows into target as list_export::write does. A long list shows
// its progress over owner, with a button that cancels, and the windows keep
// repainting meanwhile. The answer sheets and item texts come from store.
Result write(RowSnapshot rows, const DataStore& store, const Options& options, Format format,
             const QString& target, QWidget* owner = nullptr);
// The view's visible rows as they are now.
Result write(RecordView& rows, const Options& options, Format format, const QString& target,
             QWidget* owner = nullptr);

// The clinic's name and the Solar Hijri day, "/" made "-", with the ending.
QString proposedFileName(const QString& clinic, const QDate& day, Format format);

} // namespace list_export
} // namespace pentarix
