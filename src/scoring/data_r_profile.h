#pragma once

#include "platform/report/report.h"
#include "figures/profile_statistics.h"

#include <QString>

#include <optional>

namespace pentarix {

// What the profile page prints of one examinee.
struct ProfilePage {
    QString clinicName;
    QString code;
    QString group;
    QString gender;
    QString age;
    QString date;
    profile::Profile figures;
};

// The personality profile of one examinee on one A4 page: identity, the
// five scores on the 10 .. 50 scale with their band of measurement error,
// the table of local norms, response-style cautions and a fixed note. The
// page is laid out anew for every examinee, since the chart's marks move
// with the scores. Created on first use and reused while the application
// runs.
class DataRProfile {
public:
    DataRProfile();

    void setPage(const ProfilePage& page);
    void Show();

    report::Report& report() noexcept { return report_; }

    // The page as a document, for the report and for the tests.
    static report::ReportDocument layout(const ProfilePage& page);

private:
    report::Report report_;
};

DataRProfile& dataRProfile();

class DataStore;

// The page of the examinee registered with the code, his scores as the
// scoring window shows them, against the file as it is now; none when the
// file has no examinee with that code.
std::optional<ProfilePage> profilePageOf(DataStore& store, const QString& code, const profile::Scores& shown,
                                         const QString& clinicName);

// The figures as the page writes them: plain digits, a point for decimals.
namespace profile_format {
QString percentile(double value); // whole
QString tScore(double value);     // whole
QString alpha(double value);      // two decimals
QString tenth(double value);      // one decimal
} // namespace profile_format

} // namespace pentarix
