// Records are their owner's on Windows too: what the program makes for them
// carries an access list that lets the operator's account in alone. Read
// back from the system, on real files. Wine keeps no access lists of its own:
// it turns the list it is given into the file's Unix mode and reports a list
// made from that mode, with the system's own account in it and nobody else
// unless the mode lets others in. So the list is checked for who may enter,
// not for the flag that keeps the folder's list out, which Wine drops.
#include "platform/descriptor.h"
#include "platform/durable_file.h"
#include "platform/files.h"
#include "platform/owner_only.h"
#include "support/system.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace platform = pentarix::platform;

namespace {

struct MadeCase {
    const char* name;
    // Makes the file or folder at the path; whether it did.
    std::function<bool(const QString&)> make;
};

class OwnerOnly : public ::testing::TestWithParam<MadeCase> {};

TEST_P(OwnerOnly, LetsTheOperatorsAccountInAlone) {
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QString path = QDir(temporary.path()).filePath(QStringLiteral("پرونده‌ها"));
    ASSERT_TRUE(GetParam().make(path));
    EXPECT_EQ(pentarix::test::ownerOnlyProblem(path).toStdString(), "");
}

const MadeCase kMade[] = {
    {"new_file",
     [](const QString& path) {
         const int fd = platform::createOwnerOnlyFile(path);
         return fd >= 0 && platform::closeDescriptor(fd) == 0;
     }},
    {"new_folder", [](const QString& path) { return platform::makeFolderDurably(path) == 0; }},
    {"saved_over_an_older_file",
     [](const QString& path) {
         QFile older(path);
         if (!older.open(QIODevice::WriteOnly) || older.write("older") != 5) return false;
         older.close();
         platform::PartialFile partial(path);
         return partial.prepare() && platform::writeAll(partial.descriptor(), "newer", 5) == 0 &&
                partial.commit();
     }},
    {"existing_file_closed",
     [](const QString& path) {
         QFile file(path);
         if (!file.open(QIODevice::WriteOnly)) return false;
         file.close();
         return platform::makeOwnerOnly(path) == 0;
     }},
};

INSTANTIATE_TEST_SUITE_P(Made, OwnerOnly, ::testing::ValuesIn(kMade),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
