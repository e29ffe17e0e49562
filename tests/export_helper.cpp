// Writes the list of every examinee, with the answers, from a database into
// a file, as the preview's export button does: for the tests that kill an
// export midway.
//
//   export_helper DATABASE TARGET csv|xlsx|sav
#include "data/record_view.h"
#include "scoring/list_export.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: export_helper DATABASE TARGET csv|xlsx|sav\n");
        return 2;
    }
    namespace list_export = pentarix::list_export;
    const list_export::Format format = std::strcmp(argv[3], "xlsx") == 0  ? list_export::Format::Xlsx
                                       : std::strcmp(argv[3], "sav") == 0 ? list_export::Format::Sav
                                                                          : list_export::Format::Csv;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.show();
    pentarix::RecordView view(QString::fromLocal8Bit(argv[1]), QStringLiteral("IDE"));
    const auto result = list_export::write(view, {true, true}, format, QString::fromLocal8Bit(argv[2]), &window);
    return result.ok() ? 0 : 3;
}
