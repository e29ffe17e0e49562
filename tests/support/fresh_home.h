#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace pentarix::test {

// An operator's home folder as a new account has it: empty, without a
// documents folder or desktop settings. HOME and XDG_CONFIG_HOME point into
// it while it lives.
class FreshHome {
public:
    FreshHome();
    ~FreshHome();
    FreshHome(const FreshHome&) = delete;
    FreshHome& operator=(const FreshHome&) = delete;

    QString path() const { return dir_.path(); }
    // Where the documents folder of such an account is.
    QString documents() const { return path() + QStringLiteral("/Documents"); }

private:
    QTemporaryDir dir_;
    QByteArray home_;
    QByteArray config_;
    bool hadConfig_;
};

} // namespace pentarix::test
