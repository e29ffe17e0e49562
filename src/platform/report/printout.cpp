/*
 * Lays a report document and its frozen rows out into pages and draws any page onto a painter, in
 * twips, for preview images, PDF files and printers. The constructor prepares, per section and
 * control, a font resized to twips and the row field it prints, then paginate records each band
 * (section, top, row) and the band where each page starts. Drawing a page walks only that page's
 * bands. Text is laid out into glyph runs once per control and text, in mutable prepared_ state
 * that const drawing fills. Rules are gathered while bands draw, then joined and painted last; PDF
 * and file printing write a partial file that takes the target's place only when every page is in.
 */
#include "platform/report/printout.h"

#include "data/record_view.h"
#include "platform/durable_file.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace pentarix::report {

namespace {

constexpr double kTwipsPerInch = 1440.0;

// Text laid out in twips: a point is 20 twips, whatever the device.
QFont inTwips(const QFont& designed) {
    QFont font = designed;
    // A font with no positive point size counts as 12 points.
    const double points = designed.pointSizeF() > 0 ? designed.pointSizeF() : 12.0;
    // One pixel of the returned font stands for one twip: 12 points become 240, 10.5 points 210.
    font.setPixelSize(static_cast<int>(std::lround(points * 20.0)));
    return font;
}

// Center, and any value the switch does not name, come out as AlignHCenter.
Qt::Alignment horizontal(Align align) {
    switch (align) {
    case Align::Left:
        return Qt::AlignLeft;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Center:
        break;
    }
    return Qt::AlignHCenter;
}

// Lines of wrapped text stand closer than the face's own line spacing: the
// faces standing in for the designed ones are taller, and a caption laid out
// in two lines must stay inside its box.
constexpr double kWrappedLinePitch = 1.25; // of the font's size

// The height is what layOut compares with the box to decide whether to shrink a wrapped text.
struct LaidOut {
    QList<QGlyphRun> runs;
    double height = 0; // of all its lines
};

// Lays the text out at one fixed font and width; the lines start at 0 and step down by the same
// pitch.
LaidOut layOutAt(const QString& text, const TextStyle& style, const QFont& font, int width) {
    // Absolute: right means the right edge of the box, also for text read
    // right to left.
    QTextOption option(horizontal(style.align) | Qt::AlignAbsolute);
    // A set direction wins; otherwise the text's first strong letter decides.
    if (style.direction != Qt::LayoutDirectionAuto)
        option.setTextDirection(style.direction);
    else
        option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(style.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    // Laid out for no device: the same glyphs on screen, on paper and in PDF.
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    // The smaller of the face's spacing and 1.25 of the size: a 240-pixel font with a line spacing
    // of 320 gets a pitch of 300.
    const double pitch = std::min(QFontMetricsF(font).lineSpacing(), kWrappedLinePitch * font.pixelSize());
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        // The height ends as lines times pitch: two lines at 300 give 600.
        y += pitch;
    }
    layout.endLayout();
    return {layout.glyphRuns(), y};
}

// A text laid out in its box: the glyphs, placed from the box's top left.
QList<QGlyphRun> layOut(const QString& text, const TextStyle& style, const QFont& designed,
                        const QSize& box) {
    QFont font = designed;
    // A single line too wide is scaled by box width over its natural width: 240 pixels needing
    // 3000 twips in a 2000-twip box become 160, never below 1.
    if (style.shrinkToFit && !style.wordWrap) {
        const double natural = QFontMetricsF(font).horizontalAdvance(text);
        if (natural > box.width()) {
            font.setPixelSize(std::max(1, static_cast<int>(designed.pixelSize() * box.width() / natural)));
        }
    }
    LaidOut laid = layOutAt(text, style, font, box.width());
    // A wrapped text is set smaller until its lines stay inside the box, down
    // to half its size, rather than run over what lies below.
    while (style.shrinkToFit && style.wordWrap && laid.height > box.height() &&
           font.pixelSize() * 9 / 10 >= designed.pixelSize() / 2) {
        // Each step takes a tenth off, at least one pixel, and stops once the lines fit. From a
        // designed 240 the sizes run 216, 195, 176, 159, 144, 130 and stop there, since 130 × 9 /
        // 10 = 117 is below 120; a text still too tall at that size is drawn as it stands.
        font.setPixelSize(font.pixelSize() - std::max(1, font.pixelSize() / 10));
        laid = layOutAt(text, style, font, box.width());
    }
    // The runs sit at the layout's own origin; drawRuns moves them to the box.
    return laid.runs;
}

// Rules meeting end to end (a column's rule through row after row) become
// one, so that a page holds a few long rules rather than many short ones.
std::vector<std::pair<QRect, QColor>> joined(std::vector<std::pair<QRect, QColor>> rules) {
    // Sorted by left edge, width and colour, then top, so the parts of one column's rule follow
    // each other downward.
    std::sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) {
        const QRect& r = a.first;
        const QRect& s = b.first;
        return std::tuple(r.x(), r.width(), a.second.rgba(), r.y()) <
               std::tuple(s.x(), s.width(), b.second.rgba(), s.y());
    });
    std::vector<std::pair<QRect, QColor>> out;
    for (const auto& rule : rules) {
        if (!out.empty()) {
            QRect& last = out.back().first;
            // Joined when both share left edge, width and colour and the next starts at most one
            // twip below the last's bottom: a last rule covering 100 to 399 takes in one starting
            // at 400.
            if (last.x() == rule.first.x() && last.width() == rule.first.width() &&
                out.back().second == rule.second && rule.first.y() <= last.bottom() + 1) {
                // The larger bottom is kept, so a rule lying wholly inside the last does not
                // shorten it.
                last.setBottom(std::max(last.bottom(), rule.first.bottom()));
                continue;
            }
        }
        out.push_back(rule);
    }
    return out;
}

} // namespace

// columns_ holds, for each requested field in order, the snapshot's column, so value() indexes by
// the field's position.
Rows Rows::of(const RecordView& view, const QStringList& fields) {
    Rows rows;
    rows.fields_ = fields;
    rows.rows_ = view.snapshot();
    for (const QString& field : fields)
        rows.columns_.push_back(rows.rows_.columnIndex(field));
    return rows;
}

// Fields compare in any case; the first match wins.
int Rows::fieldIndex(const QString& field) const {
    for (int i = 0; i < fields_.size(); ++i) {
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QString Rows::value(int row, int field) const {
    // Out-of-range rows and fields read as empty, so a text box bound to no field prints nothing.
    if (row < 0 || row >= count() || field < 0 || field >= fields_.size()) return QString();
    return rows_.text(row, columns_[static_cast<std::size_t>(field)]);
}

Printout::Printout(ReportDocument document, Rows rows)
    : document_(std::move(document)), rows_(std::move(rows)) {
    // Five sections, walked in the order of ReportDocument::SectionIndex, so prepared_ is indexed
    // by section.
    for (int s = 0; s < 5; ++s) {
        const Section& section = document_.section(static_cast<ReportDocument::SectionIndex>(s));
        Prepared& prepared = prepared_[static_cast<std::size_t>(s)];
        // One empty cache per control; fonts and fields are filled in step, so all three share the
        // controls' indexes.
        prepared.layouts.resize(section.controls().size());
        for (const Control& control : section.controls()) {
            prepared.fonts.push_back(inTwips(control.style.font));
            // Only text boxes get a field index; the other kinds get -1.
            prepared.fields.push_back(control.kind == Control::Kind::TextBox ? rows_.fieldIndex(control.field)
                                                                             : -1);
        }
    }
    // Runs last, once document_ and rows_ are in place.
    paginate();
}

void Printout::paginate() {
    const PageSetup& page = document_.page;
    const int pageHeader = document_.section(ReportDocument::PageHeader).height();
    const int pageFooter = document_.section(ReportDocument::PageFooter).height();
    const int detail = document_.section(ReportDocument::Detail).height();
    // The lowest point a band may reach: on A4 with 1440 margins and a 500-twip page footer, 16838
    // − 1440 − 500 = 14898.
    const int bottom = page.paperHeight - page.bottomMargin - pageFooter;
    int y = 0;

    // Records a band at the current y and moves y below it.
    auto place = [&](int section, int row, int height) {
        bands_.push_back({section, y, row});
        y += height;
    };
    // A page begins at the next band to be placed; since this runs before anything, there is
    // always at least one page.
    auto startPage = [&] {
        pageStarts_.push_back(static_cast<int>(bands_.size()));
        y = page.topMargin;
    };
    // The page footer goes at the fixed bottom whatever y has reached; y is put back afterwards.
    auto endPage = [&] {
        if (pageFooter > 0) {
            const int saved = y;
            y = bottom;
            place(ReportDocument::PageFooter, -1, pageFooter);
            y = saved;
        }
    };
    // A band fits when its bottom stays at or above the footer line.
    auto fits = [&](int height) { return y + height <= bottom; };
    int rowsOnPage = 0;
    auto newPage = [&] {
        endPage();
        startPage();
        rowsOnPage = 0;
        if (pageHeader > 0) place(ReportDocument::PageHeader, -1, pageHeader);
    };

    startPage();
    if (const int header = document_.section(ReportDocument::ReportHeader).height(); header > 0) {
        place(ReportDocument::ReportHeader, -1, header);
    }
    if (pageHeader > 0) place(ReportDocument::PageHeader, -1, pageHeader);
    for (int row = 0; row < rows_.count(); ++row) {
        // A page holds at least one row, however tall the detail is.
        if (!fits(detail) && (rowsOnPage > 0 || pageStarts_.size() == 1)) newPage();
        place(ReportDocument::Detail, row, detail);
        ++rowsOnPage;
    }
    if (const int footer = document_.section(ReportDocument::ReportFooter).height(); footer > 0) {
        // A report footer that no longer fits moves alone to a new page, after its page header.
        if (!fits(footer)) newPage();
        place(ReportDocument::ReportFooter, -1, footer);
    }
    // Closes the last page with its footer; with no rows there is just one page.
    endPage();
}

void Printout::drawText(QPainter& painter, int section, std::size_t index, const QRect& box,
                        const QString& text) const {
    const Control& control =
        document_.section(static_cast<ReportDocument::SectionIndex>(section)).controls()[index];
    // The background is filled even when the text is empty.
    if (control.style.background.isValid()) painter.fillRect(box, control.style.background);
    if (text.isEmpty()) return;
    // prepared_ is mutable, so this const method fills the cache.
    Prepared& prepared = prepared_[static_cast<std::size_t>(section)];
    // Most cells of a list repeat a few values: each is laid out once.
    auto& cache = prepared.layouts[index];
    // Keyed by text only: the box and style belong to the control and never change.
    auto found = cache.constFind(text);
    if (found == cache.constEnd()) {
        QList<QGlyphRun> runs = layOut(text, control.style, prepared.fonts[index], box.size());
        // Once the cache holds kLayoutsKept texts, a new one is laid out, drawn and dropped; kept
        // ones stay.
        if (cache.size() >= kLayoutsKept) return drawRuns(painter, runs, box, control.style.color);
        found = cache.insert(text, std::move(runs));
    }
    drawRuns(painter, *found, box, control.style.color);
}

// Each run is offset by the box's top left, where layOut placed the origin.
void Printout::drawRuns(QPainter& painter, const QList<QGlyphRun>& runs, const QRect& box,
                        const QColor& color) {
    painter.setPen(color);
    for (const QGlyphRun& run : runs)
        painter.drawGlyphRun(QPointF(box.topLeft()), run);
}

void Printout::drawBand(QPainter& painter, const Band& band,
                        std::vector<std::pair<QRect, QColor>>& rules) const {
    const Section& section = document_.section(static_cast<ReportDocument::SectionIndex>(band.section));
    const Prepared& prepared = prepared_[static_cast<std::size_t>(band.section)];
    // Control boxes are relative to their section; the band's top and the left margin place them
    // on the paper.
    const QPoint origin(document_.page.leftMargin, band.top);
    const auto& controls = section.controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& control = controls[i];
        const QRect box = control.box.translated(origin);
        switch (control.kind) {
        case Control::Kind::Label:
            drawText(painter, band.section, i, box, control.text);
            break;
        case Control::Kind::TextBox: {
            // Bands other than the detail have row -1, so their text boxes read an empty value.
            QString value = rows_.value(band.row, prepared.fields[i]);
            // The format gets a 1-based row number; outside the detail band that is 0.
            if (control.format) value = control.format(value, band.row + 1);
            drawText(painter, band.section, i, box, value);
            break;
        }
        case Control::Kind::Picture:
            // The picture is stretched to its box.
            if (!control.picture.isNull()) painter.drawImage(QRectF(box), control.picture);
            break;
        case Control::Kind::Rectangle:
            painter.fillRect(box, control.fill);
            break;
        case Control::Kind::Rule: {
            // With a thickness of 15, a horizontal rule at (500, 1000) of width 2000 becomes the
            // rectangle at (493, 993), 2015 by 15.
            const int t = control.thickness;
            // Centred on its line, so that rules meeting at a corner close it.
            const QRect rule = box.height() == 0
                                   ? QRect(box.left() - t / 2, box.top() - t / 2, box.width() + t, t)
                                   : QRect(box.left() - t / 2, box.top() - t / 2, t, box.height() + t);
            // Collected rather than drawn, so drawPage can join them and paint them over the rest.
            rules.emplace_back(rule, control.ink);
            break;
        }
        }
    }
}

void Printout::drawPage(QPainter& painter, int page) const {
    // A page out of range draws nothing.
    if (page < 0 || page >= pageCount()) return;
    const auto first = static_cast<std::size_t>(pageStarts_[static_cast<std::size_t>(page)]);
    // A page's bands end where the next page's begin, or at the end of bands_ for the last page.
    const auto last = page + 1 < pageCount()
                          ? static_cast<std::size_t>(pageStarts_[static_cast<std::size_t>(page) + 1])
                          : bands_.size();
    // The pen set while drawing does not leak to the caller's painter.
    painter.save();
    // The rules go over everything else on the page.
    std::vector<std::pair<QRect, QColor>> rules;
    for (std::size_t b = first; b < last; ++b)
        drawBand(painter, bands_[b], rules);
    for (const auto& [rule, ink] : joined(std::move(rules)))
        painter.fillRect(rule, ink);
    painter.restore();
}

QImage Printout::pageImage(int page, double dotsPerInch, double devicePixelRatio) const {
    // At 96 dpi and a ratio of 2, scale is 192 / 1440 ≈ 0.133, so A4's 11906 twips need
    // ceil(1587.5) = 1588 pixels.
    const double scale = dotsPerInch * devicePixelRatio / kTwipsPerInch;
    const QSize pixels(static_cast<int>(std::ceil(paperSize().width() * scale)),
                       static_cast<int>(std::ceil(paperSize().height() * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds no defined pixels, so the paper is painted white first.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    // A painter on an image with a device pixel ratio already scales by that ratio, so only the
    // rest is applied here.
    painter.scale(scale / devicePixelRatio, scale / devicePixelRatio);
    drawPage(painter, page);
    return image;
}

bool Printout::writePdf(const QString& path) const {
    // The same writing with no progress callback; a cancel cannot happen, so anything but Done is
    // a failure.
    return writePdf(path, {}) == platform::WorkEnd::Done;
}

platform::WorkEnd Printout::writePdf(const QString& path, const platform::UnitDone& pageDone) const {
    using platform::WorkEnd;
    platform::PartialFile partial(path);
    // Nothing is written when the partial file cannot be made.
    if (!partial.prepare()) return WorkEnd::Failed;
    // Written through the partial file's own descriptor: its name, in a
    // folder others may write to, could lead elsewhere by now.
    QFile file;
    // The partial file keeps its descriptor; closing the QFile leaves it open for the commit.
    if (!file.open(partial.descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        return WorkEnd::Failed;
    }
    WorkEnd end = WorkEnd::Failed;
    {
        // The writer and its painter live in this scope and are gone before the file is closed and
        // checked.
        QPdfWriter writer(&file);
        // At 1440 dots per inch one device unit is one twip, so pages are drawn unscaled.
        writer.setResolution(static_cast<int>(kTwipsPerInch));
        // ExactMatch keeps the report's own paper size rather than a near named one.
        writer.setPageSize(QPageSize(QSizeF(paperSize()) / kTwipsPerInch, QPageSize::Inch, QString(),
                                     QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(document_.title);
        writer.setCreator(QStringLiteral("Pentarix"));
        QPainter painter;
        // A painter that will not start leaves the partial file uncommitted.
        if (!painter.begin(&writer)) return WorkEnd::Failed;
        end = drawPages(painter, writer, 0, pageCount() - 1, pageDone);
        // A failed end turns Done into Failed but leaves Cancelled as it is.
        if (!painter.end() && end == WorkEnd::Done) end = WorkEnd::Failed;
    }
    file.close();
    // Write errors noticed only on closing still fail the work.
    if (end == WorkEnd::Done && file.error() != QFileDevice::NoError) end = WorkEnd::Failed;
    // Only complete work replaces the target.
    if (end == WorkEnd::Done && !partial.commit()) end = WorkEnd::Failed;
    return end;
}

platform::WorkEnd Printout::drawPages(QPainter& painter, QPagedPaintDevice& device, int from, int to,
                                      const platform::UnitDone& pageDone) const {
    // from and to are 0-based and inclusive; from 2 to 4 makes a total of 3, and pageDone hears
    // (1, 3), (2, 3), (3, 3).
    const int total = to - from + 1;
    for (int page = from; page <= to; ++page) {
        // The device opens on its first page, so a new page is asked for only before the later
        // ones.
        if (page > from && !device.newPage()) return platform::WorkEnd::Failed;
        drawPage(painter, page);
        if (pageDone && !pageDone(page - from + 1, total)) return platform::WorkEnd::Cancelled;
    }
    return platform::WorkEnd::Done;
}

bool Printout::print(QPrinter& printer) const {
    return print(printer, {}) == platform::WorkEnd::Done;
}

platform::WorkEnd Printout::print(QPrinter& printer, const platform::UnitDone& pageDone) const {
    using platform::WorkEnd;
    const QString target = printer.outputFileName();
    // Without an output file the pages go straight to the printer.
    if (target.isEmpty()) return printPages(printer, pageDone);
    // A printer into a file writes a partial file that takes the target's
    // place once complete.
    platform::PartialFile partial(target);
    if (!partial.prepare()) return WorkEnd::Failed;
    // The printer opens its file by name: the name it gets reaches the
    // partial file alone, whatever becomes of the names in its folder.
    const QString privateName = platform::privateNameOf(partial.descriptor());
    // No private name for the partial file means no printing.
    if (privateName.isEmpty()) return WorkEnd::Failed;
    printer.setOutputFileName(privateName);
    WorkEnd end = printPages(printer, pageDone);
    // The printer gets its target name back, whatever the outcome.
    printer.setOutputFileName(target);
    if (end == WorkEnd::Done && !partial.commit()) end = WorkEnd::Failed;
    return end;
}

platform::WorkEnd Printout::printPages(QPrinter& printer, const platform::UnitDone& pageDone) const {
    using platform::WorkEnd;
    // Full page puts the painter's origin at the paper's corner, as drawPage expects.
    printer.setFullPage(true);
    printer.setPageSize(
        QPageSize(QSizeF(paperSize()) / kTwipsPerInch, QPageSize::Inch, QString(), QPageSize::FuzzyMatch));
    printer.setDocName(document_.title);
    int from = 1;
    int to = pageCount();
    // A range is used only when asked for with a positive start; a zero end runs to the last page
    // and a later end is cut to it, so 3 to 20 of 10 pages prints 3 to 10.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(pageCount(), printer.toPage() > 0 ? printer.toPage() : pageCount());
    }
    QPainter painter;
    if (!painter.begin(&printer)) return WorkEnd::Failed;
    // The printer's own resolution; the report is drawn in twips.
    const double scale = printer.resolution() / kTwipsPerInch;
    painter.scale(scale, scale);
    // The printer's pages are 1-based; drawPages takes 0-based ones.
    const WorkEnd end = drawPages(painter, printer, from - 1, to - 1, pageDone);
    // What was sent of an abandoned print is taken back from the printer.
    if (end != WorkEnd::Done) printer.abort();
    if (!painter.end() && end == WorkEnd::Done) return WorkEnd::Failed;
    return end;
}

} // namespace pentarix::report
