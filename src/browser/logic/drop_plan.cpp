/*
 * Builds the plan for dropping one tree object without touching the database. planDrop refuses the
 * SYSTEM tablespace, picks reminder lines by kind, and writes the DROP statement from the object's
 * owner and name. A job gets a parsed job number instead of a statement. A cluster gets follow-up
 * questions with one statement per count of OK answers, and statementAfter later picks the
 * statement from that count.
 */
#include "browser/logic/drop_plan.h"

#include <algorithm>
#include <charconv>

namespace orv::browser {

const std::string& DropPlan::statementAfter(std::size_t okAnswers) const {
    // More answers than questions are clamped to the last statement. For a cluster, 0 OK answers
    // gives the plain drop, 1 adds INCLUDING TABLES and 2 adds CASCADE CONSTRAINTS. at() throws
    // std::out_of_range when the plan holds no statement at that index, as for a job or a refusal.
    return statements.at(std::min(okAnswers, questions.size()));
}

namespace {

long long jobNumberOf(const std::string& text) {
    long long value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars must consume the whole text: "42" gives 42. "42a", " 42" (blanks are not
    // skipped), an empty text, or a value beyond long long all throw JobNumberError with the text
    // quoted.
    auto [ptr, error] = std::from_chars(begin, end, value);
    if (text.empty() || error != std::errc() || ptr != end)
        throw JobNumberError("'" + text + "' no es un número de trabajo válido");
    return value;
}

std::vector<std::string> reminderLinesOf(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Functions:
            return {
                "Recuerde que Oracle pondrá inválido cualquier objeto que dependa o llame a la función "
                "eliminada."};
        case ObjectKind::Procedures:
            return {
                "Recuerde que Oracle pondrá inválido cualquier objeto que dependa o llame al procedimiento "
                "eliminado."};
        case ObjectKind::Packages:
            return {
                "Recuerde que Oracle pondrá inválido cualquier objeto que dependa de la especificación del "
                "paquete."};
        case ObjectKind::Sequences:
            return {
                "Recuerde que referencien a la secuencia pasarán a ser inválidos y necesitarán recompilarse"};
        case ObjectKind::Synonyms:
            return {
                "Recuerde que el objeto referenciado por el sinónimo pasará a ser inválido y necesitará "
                "recompilarse"};
        case ObjectKind::Types:
            return {
                "Recuerde que el tipo sólo va a ser eliminado sino existe ninguna dependecia,",
                "puesto que si forzamos la eliminación de un tipo todas las tablas y columnas dependientes",
                "quedarían inaccesibles."};
        case ObjectKind::Tables:
            return {
                "Recuerde que todas las vistas y bloques PL/SQL dependientes de la tabla renombrada",
                "serán inválidos.",
                "Todos los sinónimos de la tabla renombrada permanecerán, pero devolverán un error cuando "
                "sean usados.",
                "Todos los índices y disparadores asociados a la tabla serán eliminados."};
        case ObjectKind::Users:
            return {
                "Recuerde que el usuario actual está conectado a la BD y no puede ser eliminado",
                "Cuando el usuario sea borrado, su esquema asociado será borrado del Diccionario de Datos",
                "y todos los objetos que contenga el esquema también seran borrados."};
        case ObjectKind::Profiles:
            return {
                "Recuerde que si existe algun usuario asignado a este perfil se le asignará el perfil por "
                "defecto."};
        case ObjectKind::Tablespaces:
            return {
                "Recuerde que los archivos de datos que constituyan el espacio de tablas no serán "
                "eliminados."};
        // Libraries, indexes, views, materialized views, jobs, triggers and clusters have no
        // reminder, so the plan holds no lines for them.
        default:
            return {};
    }
}

}  // namespace

DropPlan planDrop(ObjectKind kind, const QualifiedName& object) {
    DropPlan plan;
    // The match is exact: only an unqualified name spelled "SYSTEM" is refused, and the plan
    // returned then holds nothing but the refusal.
    if (kind == ObjectKind::Tablespaces && object.owner.empty() && object.name == "SYSTEM") {
        plan.refusal = kSystemTablespaceRefusal;
        return plan;
    }
    plan.reminderLines = reminderLinesOf(kind);
    // The reference is built once from owner and name, each written as an identifier of its own,
    // and is shared by every case below.
    const std::string x = sqlObjectReference(object);
    switch (kind) {
        case ObjectKind::Functions:
            plan.statements = {"Drop Function " + x};
            break;
        case ObjectKind::Procedures:
            plan.statements = {"Drop Procedure " + x};
            break;
        case ObjectKind::Packages:
            plan.statements = {"Drop Package " + x};
            break;
        case ObjectKind::Sequences:
            plan.statements = {"Drop Sequence " + x};
            break;
        case ObjectKind::Synonyms:
            // Oracle drops a public synonym with DROP PUBLIC SYNONYM and the bare name, so PUBLIC
            // is not written as an owner.
            if (object.owner == "PUBLIC")
                plan.statements = {"Drop PUBLIC Synonym " + sqlIdentifier(object.name)};
            else
                plan.statements = {"Drop Synonym " + x};
            break;
        case ObjectKind::Types:
            plan.statements = {"Drop type " + x};
            break;
        case ObjectKind::Libraries:
            plan.statements = {"Drop Library " + x};
            break;
        case ObjectKind::Indexes:
            plan.statements = {"Drop Index " + x};
            break;
        case ObjectKind::Tables:
            plan.statements = {"Drop Table " + x + " CASCADE CONSTRAINTS"};
            break;
        case ObjectKind::Views:
            plan.statements = {"Drop View " + x};
            break;
        case ObjectKind::MaterializedViews:
            plan.statements = {"Drop Materialized View " + x};
            break;
        case ObjectKind::Jobs:
            // The job number is read back from the node's text form, with owner and name joined by
            // "." when there is an owner; statements stay empty.
            plan.jobNumber =
                jobNumberOf(object.owner.empty() ? object.name : object.owner + "." + object.name);
            break;
        case ObjectKind::Triggers:
            plan.statements = {"Drop Trigger " + x};
            break;
        case ObjectKind::Users:
            plan.statements = {"Drop User " + x + " CASCADE"};
            break;
        case ObjectKind::Profiles:
            plan.statements = {"Drop Profile " + x + " CASCADE"};
            break;
        case ObjectKind::Tablespaces:
            plan.statements = {"Drop Tablespace " + x + " INCLUDING CONTENTS CASCADE CONSTRAINTS"};
            break;
        case ObjectKind::Clusters:
            // Two questions and three statements: because asking stops at the first Cancel, the
            // count of OK answers is 0, 1 or 2, one index for each statement.
            plan.questions = {kDropClusterTablesQuestion, kDropClusterReferencesQuestion};
            plan.statements = {"Drop Cluster " + x, "Drop Cluster " + x + " INCLUDING TABLES",
                               "Drop Cluster " + x + " INCLUDING TABLES CASCADE CONSTRAINTS"};
            break;
    }
    return plan;
}

}  // namespace orv::browser
