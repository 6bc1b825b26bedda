#pragma once

// What the Java, library and job builders make: the Java source skeleton
// for a new session window, the one-line CREATE LIBRARY and the interval of
// a job.

#include <QString>
#include <QStringList>

#include "builders/logic/refresh_interval.h"

namespace orv::builders {

struct JavaForm {
    QString name;
    QString className;
    QStringList comment;  // memo lines
};

QString javaCheck(const JavaForm& form);
// The skeleton: a banner, the comment lines, CREATE OR REPLACE AND COMPILE
// JAVA SOURCE with a public class holding an empty static entry method.
QStringList javaText(const JavaForm& form, int tabWidth);

struct LibraryForm {
    QString name;
    QString path;  // the library's file, as chosen
};

QString libraryCheck(const LibraryForm& form);
// CREATE OR REPLACE LIBRARY name AS 'path': the path is data, its quotes
// doubled.
QString libraryStatement(const LibraryForm& form);

struct JobForm {
    QString what;                          // the PL/SQL the job runs, as typed
    QString count;                         // the interval count, as typed
    RefreshUnit unit = RefreshUnit::Days;  // "Unidades de refresco"
};

// The interval expression: "sysdate + " + count and the unit's term.
QString jobInterval(const JobForm& form);
QString jobCheck(const JobForm& form);
// The message after a submission.
QString jobScheduledMessage(long long job);

}  // namespace orv::builders
