/*
 * Shows a booklet PDF from the current working directory in an embedded viewer, skinned with the
 * theme held in the Theme view. The constructor opens that view, builds the controls and binds the
 * hidden box to the TH field. Form_Load then places the window, applies that theme and loads the
 * booklet. If no viewer could be made or the load fails, a note card over the viewer's area names
 * the missing piece and the path.
 */
#include "shell/frmq.h"
#include "data/left_to_right.h"

#include "common/theme.h"
#include "platform/controls.h"
#include "platform/data_binding.h"
#include "platform/fonts.h"
#include "platform/pdf_viewer.h"
#include "platform/skin_engine.h"
#include "platform/twips.h"
#include "shell/frmq_texts.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace pentarix {

namespace texts = frmq_texts;

FrmQ::FrmQ() {
    setObjectName(QStringLiteral("FrmQ"));
    Adodc1 = openView(QStringLiteral("Theme"));
    buildControls();
    // The bind comes after buildControls because Text1 is only created there.
    bind(Text1, Adodc1, QStringLiteral("TH"));
}

FrmQ::~FrmQ() = default;

void FrmQ::buildControls() {
    setWindowTitle(texts::kCaption);
    twips::setClientSize(this, 10365, 9045);

    viewer_ = platform::createPdfViewer(this);
    // With no viewer, WebBrowser1 stays null and the placing below is skipped.
    WebBrowser1 = viewer_ ? viewer_->widget() : nullptr;
    if (WebBrowser1) {
        WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
        twips::place(WebBrowser1, 180, 300, 9855, 8355);
    }

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(fonts::nazanin(13));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    // A note card of its own: legible on the empty viewer in every skin.
    Label1->setStyleSheet(QStringLiteral("QLabel { background-color: #fff8e6; color: #5a2d0c; "
                                         "border: 1px solid #d9b26a; border-radius: 8px; padding: 10px; }"));
    twips::place(Label1, 900, 3000, 8415, 1800);
    Label1->hide();

    Text1 = controls::hiddenBox(this, "Text1");
    Skin1 = new SkinEngine(this);
}

// The path depends on where the process was started, not on where the executable lies.
QString FrmQ::bookletPath() { return QDir::current().filePath(texts::kBookletFile); }

void FrmQ::Form_Load() {
    twips::moveWindow(this, 2340, 200);
    // The theme name comes from the bound box, so the view must already be bound.
    ApplyTheme(this, *Skin1, Text1->text());
    navigate(bookletPath());
}

void FrmQ::navigate(const QString& path) {
    if (viewer_ && viewer_->load(path)) {
        Label1->hide();
        return;
    }
    // The file name stays left to right inside the Persian note.
    const QString& note = viewer_ ? texts::kBookletMissing : texts::kViewerMissing;
    Label1->setText(note + QLatin1Char('\n') + leftToRight(QDir::toNativeSeparators(path)));
    Label1->show();
    // Lifting the label keeps the note above the viewer widget, which covers the same area.
    Label1->raise();
}

} // namespace pentarix
