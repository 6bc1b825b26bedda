/*
 * Chooses which query fills an object-kind folder under the filter in force, and which query file
 * lists the folder's objects. The personalised filter builds its query lines from the user's
 * settings plus a type line. The other filters take fixed query files from objectKindInfo.
 */
#include "browser/logic/folder_query.h"

namespace orv::browser {

FolderQuery folderQuery(ObjectKind kind, ObjectFilter filter, const PersonalFilter& personal) {
    const ObjectKindInfo& info = objectKindInfo(kind);
    switch (filter) {
        case ObjectFilter::AllObjects:
            return {info.allObjectsQuery, {}};
        case ObjectFilter::MyObjects:
            return {info.myObjectsQuery, {}};
        case ObjectFilter::AdministratorObjects:
            return {info.adminQuery, {}};
        case ObjectFilter::Personalised:
            break;
    }
    // A kind with no personalised type yields kEmptyQuery with no lines.
    if (!info.personalisedType) return {kEmptyQuery, {}};
    FolderQuery query;
    query.lines = personalisedQueryLines(personal);
    // The type line goes last, after the user's own lines.
    query.lines.push_back(personalisedTypeLine(info.personalisedType));
    return query;
}

std::string listAllQueryFile(ObjectKind kind, ObjectFilter filter) {
    const ObjectKindInfo& info = objectKindInfo(kind);
    switch (filter) {
        case ObjectFilter::AllObjects:
            return info.allObjectsQuery;
        case ObjectFilter::MyObjects:
            return info.myObjectsQuery;
        // Personalised, like AdministratorObjects, lists through the administrator query.
        default:
            return info.adminQuery;
    }
}

ObjectFilter filterFromIndex(int index) {
    // Out-of-range indexes are clamped. 1 and 2 are cast straight to the enum, so they rely on its
    // enumerator values.
    if (index <= 0) return ObjectFilter::AllObjects;
    if (index >= 3) return ObjectFilter::Personalised;
    return static_cast<ObjectFilter>(index);
}

bool isAdministrator(oracle::ConnectAs connectAs) {
    return connectAs == oracle::ConnectAs::SysDba || connectAs == oracle::ConnectAs::SysOper;
}

FilterChange changeFilter(ObjectFilter chosen, oracle::ConnectAs connectAs) {
    // A non-administrator who chooses AdministratorObjects is put back on AllObjects, with false
    // and kAdministratorOnlyMessage; any other choice passes unchanged.
    if (chosen == ObjectFilter::AdministratorObjects && !isAdministrator(connectAs))
        return {ObjectFilter::AllObjects, false, std::string(kAdministratorOnlyMessage)};
    return {chosen, true, std::nullopt};
}

}  // namespace orv::browser
