/*
 * Schedules a job: form() takes the PL/SQL to run, the refresh number and the unit, and
 * jobInterval turns them into the interval text. After the check passes, the job is submitted
 * through DBMS_JOB on the active session window's session, on that window's worker, and the user
 * is told the job number. Any step that stops early leaves the dialog open.
 */
#include "builders/ui/frm_visual_job.h"

#include <QDate>

#include "builders/ui/builder_window.h"
#include "builders/ui/builder_windows.h"
#include "builders/ui/radio_group.h"
#include "oracle/dbms_job.h"
#include "shell/logic/error_report.h"
#include "shell/logic/session_window.h"
#include "shell/ui/main_window.h"
#include "ui_frm_visual_job.h"

namespace orv::builders {

TFrmVisualJob::TFrmVisualJob(shell::TFrmPrincipal& main)
    : QDialog(&main), main_(main), ui_(std::make_unique<Ui::TFrmVisualJob>()) {
    ui_->setupUi(this);
    setUpPlainBuilder(*this, QStringLiteral("Construcción de trabajos"), ui_->BitBtnOk, ui_->cxButton2,
                      [this] { BitBtnOkClick(); });
}

TFrmVisualJob::~TFrmVisualJob() = default;

JobForm TFrmVisualJob::form() const {
    // The unit is cast from the checked radio position, so the buttons must follow RefreshUnit's
    // order.
    return {ui_->EditTrabajo->text(), ui_->EdtRefresco->text(),
            static_cast<RefreshUnit>(checkedIndex(ui_->RdGrpUnidadRefresco))};
}

void TFrmVisualJob::BitBtnOkClick() {
    const JobForm f = form();
    // The interval is computed before the check but used only once the check passes.
    const QString interval = jobInterval(f);
    if (const QString failed = jobCheck(f); !failed.isEmpty()) {
        tellUser(failed);
        return;
    }
    // A null window ends the click here, with nothing submitted.
    shell::SessionWindow* window = activeSessionOrTell(main_);
    if (!window) return;
    // First run at the start of today: the queue runs it at its next chance.
    const std::string today =
        QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 00:00:00";
    // On the session's worker: the window keeps painting under the wait cursor.
    long long job = 0;
    // job and the strings are captured by reference; runAndWait returns only after the lambda is
    // done, so job holds the number when it is read below.
    window->runAndWait([&] {
        job = oracle::DbmsJob(window->session())
                  .submit(f.what.toStdString(), today, interval.toStdString(), true);
    });
    tellUser(jobScheduledMessage(job));
    accept();
}

}  // namespace orv::builders
