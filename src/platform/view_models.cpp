/*
 * Adapts a RecordView to Qt's item views: a table model for grids, a one-field list model for
 * drop-down lists, and an editable combo built on that list. Both models register as the view's
 * listeners and clear their pointer when the view reports it is closing, so later calls answer
 * with empty results instead of touching it. The table model reads rows a slice at a time from a
 * zero-interval timer and redraws only the rows newly at hand. The list model merely marks itself
 * stale when the view moves; DataCombo syncs it just before its popup opens, keeping the typed
 * text across that reset.
 */
#include "platform/view_models.h"

#include "platform/handlers.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>

namespace pentarix {

// Every column starts unmapped (-1), so each cell draws empty until setView looks up the fields.
RecordViewTableModel::RecordViewTableModel(std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)), indexes_(columns_.size(), -1) {
    // A zero interval fires only once pending window events are handled, so each slice runs
    // between them.
    filling_.setInterval(0);
    connect(&filling_, &QTimer::timeout, this, &RecordViewTableModel::fillSlice);
}

RecordViewTableModel::~RecordViewTableModel() {
    if (view_) view_->removeListener(this);
}

void RecordViewTableModel::setView(RecordView* view) {
    beginResetModel();
    if (view_) view_->removeListener(this);
    view_ = view;
    // A field the view does not have stays -1, and its column draws empty instead of failing.
    for (std::size_t i = 0; i < columns_.size(); ++i) indexes_[i] = view_ ? view_->columnIndex(columns_[i].field) : -1;
    if (view_) view_->addListener(this);
    // Started inside the reset, so the first slice, read at once, is already at hand when the grid
    // redraws.
    startFilling();
    endResetModel();
}

void RecordViewTableModel::startFilling() {
    filling_.stop();
    // The timer runs only while readRowsSlice reports rows still to read; a view read in one slice
    // never starts it.
    if (view_ && !view_->readRowsSlice(kSliceRows)) filling_.start();
}

void RecordViewTableModel::fillSlice() {
    // A view closed with its window has nothing more to read; the window goes
    // only after later events, and this timer may come first (as on Windows).
    if (!view_ || !view_->isOpen()) {
        filling_.stop();
        return;
    }
    const int before = view_->rowsAtHand();
    // A failure stops the filling and is told over the grid's window.
    bool done = true;
    // done starts true, so a slice whose handler does not finish the read leaves done true, and
    // the next line stops the timer.
    runHandler(QObject::parent(), [&] { done = view_->readRowsSlice(kSliceRows); });
    if (done) filling_.stop();
    const int after = view_->rowsAtHand();
    if (done && after != rowCount()) {
        // Read whole at another version: the rows may differ in number.
        beginResetModel();
        endResetModel();
    } else if (after > before) {
        // Only rows newly at hand are redrawn: with 8192 before and 16384 after, rows 8192 to
        // 16383 across every column.
        Q_EMIT dataChanged(index(before, 0), index(after - 1, columnCount() - 1));
    }
}

int RecordViewTableModel::rowCount(const QModelIndex& parent) const {
    // Rows come from RecordCount, not rowsAtHand, so the grid has its full height while slices
    // still arrive.
    return parent.isValid() || !view_ ? 0 : view_->RecordCount();
}

int RecordViewTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RecordViewTableModel::data(const QModelIndex& index, int role) const {
    if (!view_ || !index.isValid() || index.row() >= view_->RecordCount()) return QVariant();
    if (role == Qt::DisplayRole) {
        // A row still to come is drawn empty until its slice arrives.
        if (index.row() >= view_->rowsAtHand()) return QString();
        // Columns whose field the view lacks map to -1 and read as empty text.
        const int column = indexes_[static_cast<std::size_t>(index.column())];
        return column < 0 ? QString() : view_->text(index.row(), column);
    }
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
    return QVariant();
}

QVariant RecordViewTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(columns_.size())) {
        return columns_[static_cast<std::size_t>(section)].caption;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordViewTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// The view's rows are a new set: the grid resets and fills again from the top.
void RecordViewTableModel::viewMoved(RecordView&) {
    beginResetModel();
    startFilling();
    endResetModel();
}

// Only the current row is redrawn; the changed column is not used to narrow it.
void RecordViewTableModel::fieldChanged(RecordView& view, int) {
    if (view.hasCurrentRow()) {
        const int row = view.currentIndex();
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

void RecordViewTableModel::viewClosing(RecordView&) {
    beginResetModel();
    // Stopped before the pointer goes, so no queued slice reads a view that is closing.
    filling_.stop();
    view_ = nullptr;
    endResetModel();
}

RecordViewColumnModel::RecordViewColumnModel(RecordView* view, const QString& field, QObject* parent)
    : QAbstractListModel(parent), view_(view), field_(field), column_(view->columnIndex(field)) {
    view_->addListener(this);
}

RecordViewColumnModel::~RecordViewColumnModel() {
    if (view_) view_->removeListener(this);
}

void RecordViewColumnModel::sync() {
    beginResetModel();
    // rows_ is a snapshot of the count, taken only here, so the list does not move while the view
    // changes between syncs.
    rows_ = view_ ? view_->RecordCount() : 0;
    stale_ = false;
    endResetModel();
}

int RecordViewColumnModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant RecordViewColumnModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return QVariant();
    // rows_ may exceed the view's present count, so both bounds are checked.
    if (!view_ || stale_ || !index.isValid() || index.row() >= rows_ || index.row() >= view_->RecordCount()) {
        return QVariant();
    }
    return view_->text(index.row(), column_);
}

// Nothing is signalled: the list keeps its old rows, read as empty, until the next sync.
void RecordViewColumnModel::viewMoved(RecordView&) { stale_ = true; }

void RecordViewColumnModel::viewClosing(RecordView&) {
    view_ = nullptr;
    stale_ = true;
}

DataCombo::DataCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // With NoInsert and no completer, typing never adds entries nor completes text from the list.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Widths of every entry are never measured: the list may hold many rows.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
}

void DataCombo::setListField(RecordView* view, const QString& field) {
    model_ = new RecordViewColumnModel(view, field, this);
    const QString text = currentText();
    const QSignalBlocker blocker(this);
    // setModel changes the current entry and text; the blocker keeps the Change handler quiet
    // while the text is put back. A new model is stale with no rows, so its list fills at the
    // first popup.
    setModel(model_);
    setCurrentIndex(-1);
    setEditText(text);
}

void DataCombo::syncList() {
    if (!model_) return;
    // A reset empties an editable combo's text; the operator's text stays.
    const QString text = currentText();
    const QSignalBlocker blocker(this);
    model_->sync();
    setCurrentIndex(-1);
    setEditText(text);
}

void DataCombo::clearQuietly() { pentarix::clearQuietly(this); }

void DataCombo::showPopup() {
    // A model that is not stale keeps its rows; syncing only then spares a reset on every
    // drop-down.
    if (model_ && model_->isStale()) syncList();
    QComboBox::showPopup();
}

void clearQuietly(QComboBox* combo) {
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(-1);
    // Only an editable combo has edit text to empty.
    if (combo->isEditable()) combo->setEditText(QString());
}

} // namespace pentarix
