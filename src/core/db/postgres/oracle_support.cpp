/*
 * Builds and installs on a PostgreSQL server a schema, nexor_ora, of SQL and PL/pgSQL functions
 * that give Oracle's behaviour to the queries the ERP sends: session contexts, day-based date
 * arithmetic, conversions with Oracle's number and date text, and text functions in which an empty
 * result is NULL. oracleSupportStatements assembles the DDL in a fixed order and appends the role
 * gate's statements; installOracleSupport runs the whole list in one transaction through run,
 * rolling back at the first failure. removeOracleSupport, advanceSequencePast and holdsAnySchema
 * use the same run helper on a libpq connection the caller owns.
 */
#include "core/db/postgres/oracle_support.h"

#include "core/db/database_error.h"
#include "core/db/postgres/role_gate.h"

#include <libpq-fe.h>
#include <span>

namespace nexor::db::postgres {

namespace {

// Contexts are session settings named nexor_ctx.<namespace>.<attribute>, set for the session
// (not the transaction) as Oracle's DBMS_SESSION.SET_CONTEXT sets them. USERENV is the
// server's: SESSION_USER is the login user in upper case, whatever role SET ROLE enabled.
constexpr const char *kSessionFunctions[] = {
    R"(CREATE OR REPLACE FUNCTION nexor_ora.sysdate() RETURNS timestamp(0) LANGUAGE sql STABLE
       AS $$ SELECT date_trunc('second', statement_timestamp())::timestamp(0) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.context_setting(ns text, attr text) RETURNS text LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT 'nexor_ctx.' || lower(ns) || '.' || lower(attr) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.sys_context(ns text, attr text) RETURNS text LANGUAGE plpgsql STABLE AS $$
       BEGIN
         IF ns IS NULL OR attr IS NULL THEN RETURN NULL; END IF;
         IF upper(ns) = 'USERENV' THEN
           CASE upper(attr)
             WHEN 'SESSION_USER' THEN RETURN upper(session_user::text);
             WHEN 'CURRENT_USER' THEN RETURN upper(current_user::text);
             WHEN 'ROLES' THEN RETURN CASE WHEN current_user <> session_user THEN upper(current_user::text) END;
             WHEN 'DB_NAME' THEN RETURN upper(current_database()::text);
             WHEN 'SESSIONID' THEN RETURN pg_backend_pid()::text;
             ELSE RETURN NULL;
           END CASE;
         END IF;
         IF ns !~ '^[A-Za-z_][A-Za-z0-9_$]*$' OR attr !~ '^[A-Za-z_][A-Za-z0-9_$]*$' THEN RETURN NULL; END IF;
         RETURN NULLIF(current_setting(nexor_ora.context_setting(ns, attr), true), '');
       END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.set_context(ns text, attr text, val text) RETURNS void LANGUAGE plpgsql AS $$
       BEGIN
         IF upper(ns) = 'USERENV' THEN
           RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'ORA-01031: insufficient privileges to set USERENV';
         END IF;
         IF ns IS NULL OR attr IS NULL OR ns !~ '^[A-Za-z_][A-Za-z0-9_$]*$' OR attr !~ '^[A-Za-z_][A-Za-z0-9_$]*$' THEN
           RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = format('ORA-28106: input value for argument #%s is not valid', CASE WHEN ns IS NULL OR ns !~ '^[A-Za-z_][A-Za-z0-9_$]*$' THEN 1 ELSE 2 END);
         END IF;
         PERFORM nexor_ora.set_context_setting(nexor_ora.context_setting(ns, attr), val);
       END $$)",
    // The names of the contexts set in the session, which the server does not list itself.
    R"(CREATE OR REPLACE FUNCTION nexor_ora.set_context_setting(setting text, val text) RETURNS void LANGUAGE plpgsql AS $$
       DECLARE names text := coalesce(current_setting('nexor_ora.context_names', true), '');
       BEGIN
         PERFORM set_config(setting, coalesce(val, ''), false);
         IF NOT setting = ANY (string_to_array(names, ',')) THEN
           PERFORM set_config('nexor_ora.context_names', CASE WHEN names = '' THEN setting ELSE names || ',' || setting END, false);
         END IF;
       END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.kept_context() RETURNS text LANGUAGE sql STABLE
       AS $$ SELECT 'nexor-context:' || coalesce(json_object_agg(name, current_setting(name, true))::text, '{}')
               FROM unnest(string_to_array(NULLIF(current_setting('nexor_ora.context_names', true), ''), ',')) AS name $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.keep_context(detail text) RETURNS void LANGUAGE plpgsql AS $$
       DECLARE item record;
       BEGIN
         IF detail IS NULL OR left(detail, 14) <> 'nexor-context:' THEN RETURN; END IF;
         FOR item IN SELECT key, value FROM json_each_text(substr(detail, 15)::json) LOOP
           IF item.key ~ '^nexor_ctx\.[a-z_][a-z0-9_$]*\.[a-z_][a-z0-9_$]*$' THEN
             PERFORM nexor_ora.set_context_setting(item.key, item.value);
           END IF;
         END LOOP;
       END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.raise_application_error(code numeric, message text) RETURNS void LANGUAGE plpgsql AS $$
       BEGIN
         IF code IS NULL OR code > -20000 OR code < -20999 THEN
           RAISE EXCEPTION USING ERRCODE = 'P0001',
             MESSAGE = format('ORA-21000: error number argument to raise_application_error of %s is out of range', code);
         END IF;
         RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = format('ORA-%s: %s', (- trunc(code))::bigint, message),
           DETAIL = nexor_ora.kept_context();
       END $$)",
    // A global temporary table's rows carry the session that wrote them: a key drawn at the
    // session's first use and kept for the session (whatever role it enables later), so a later
    // session, even with the same process number, sees none of them.
    R"(CREATE OR REPLACE FUNCTION nexor_ora.session_key() RETURNS text LANGUAGE plpgsql AS $$
       DECLARE key text := current_setting('nexor_ora.session_key', true);
       BEGIN
         IF key IS NULL OR key = '' THEN
           key := pg_backend_pid()::text || '@' || gen_random_uuid()::text;
           PERFORM set_config('nexor_ora.session_key', key, false);
         END IF;
         RETURN key;
       END $$)",
};

// Numbers and dates with Oracle's meaning: + and - move dates by days (fractions are hours),
// two dates differ by days, division is exact and its result carries no trailing zeros.
constexpr const char *kArithmetic[] = {
    R"(CREATE OR REPLACE FUNCTION nexor_ora.add_days(d timestamp, n numeric) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT (d + make_interval(secs => (n * 86400)::double precision))::timestamp(0) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.days_between(a timestamp, b timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT trim_scale(extract(epoch FROM (a - b)) / 86400) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.add(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT a + b $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.add(a timestamp, b numeric) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE
       AS $$ SELECT nexor_ora.add_days(a, b) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.add(a numeric, b timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE
       AS $$ SELECT nexor_ora.add_days(b, a) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.sub(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT a - b $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.sub(a timestamp, b numeric) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE
       AS $$ SELECT nexor_ora.add_days(a, - b) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.sub(a timestamp, b timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE
       AS $$ SELECT nexor_ora.days_between(a, b) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.mul(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT a * b $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.div(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
       AS $$ SELECT trim_scale(a / b) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.mod(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT CASE WHEN b = 0 THEN a ELSE mod(a, b) END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.greatest(VARIADIC v anycompatiblearray) RETURNS anycompatible LANGUAGE sql IMMUTABLE
       AS $$ SELECT CASE WHEN array_position(v, NULL) IS NULL THEN (SELECT max(x) FROM unnest(v) x) END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.least(VARIADIC v anycompatiblearray) RETURNS anycompatible LANGUAGE sql IMMUTABLE
       AS $$ SELECT CASE WHEN array_position(v, NULL) IS NULL THEN (SELECT min(x) FROM unnest(v) x) END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.trunc(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT trunc(n) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.trunc(n numeric, places numeric) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT trim_scale(trunc(n, trunc(places)::int)) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.round(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT round(n) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.round(n numeric, places numeric) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT trim_scale(round(n, trunc(places)::int)) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.date_unit(fmt text) RETURNS text LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT CASE upper(fmt) WHEN 'DD' THEN 'day' WHEN 'DDD' THEN 'day' WHEN 'J' THEN 'day'
                                   WHEN 'MM' THEN 'month' WHEN 'MON' THEN 'month' WHEN 'MONTH' THEN 'month' WHEN 'RM' THEN 'month'
                                   WHEN 'YYYY' THEN 'year' WHEN 'YEAR' THEN 'year' WHEN 'YY' THEN 'year' WHEN 'Y' THEN 'year'
                                   WHEN 'Q' THEN 'quarter' WHEN 'HH' THEN 'hour' WHEN 'HH24' THEN 'hour' WHEN 'HH12' THEN 'hour'
                                   WHEN 'MI' THEN 'minute' END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.trunc(d timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT date_trunc('day', d)::timestamp(0) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.trunc(d timestamp, fmt text) RETURNS timestamp(0) LANGUAGE plpgsql IMMUTABLE STRICT AS $$
       BEGIN
         IF nexor_ora.date_unit(fmt) IS NULL THEN
           RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'ORA-01898: too many precision specifiers';
         END IF;
         RETURN date_trunc(nexor_ora.date_unit(fmt), d)::timestamp(0);
       END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.round(d timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT date_trunc('day', d + interval '12 hours')::timestamp(0) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.last_day(d timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT (date_trunc('month', d) + interval '1 month' - interval '1 day' + (d - date_trunc('day', d)))::timestamp(0) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.add_months(d timestamp, n numeric) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT CASE WHEN date_trunc('day', d) = date_trunc('day', nexor_ora.last_day(d))
                         THEN nexor_ora.last_day(d + make_interval(months => trunc(n)::int))
                         ELSE (d + make_interval(months => trunc(n)::int))::timestamp(0) END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.strftime(fmt text, d timestamp) RETURNS text LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT to_char(d, CASE fmt WHEN '%Y' THEN 'YYYY' WHEN '%m' THEN 'MM' WHEN '%d' THEN 'DD'
                                        WHEN '%H' THEN 'HH24' WHEN '%M' THEN 'MI' WHEN '%S' THEN 'SS' END) $$)",
};

// Conversions: a number reads as Oracle writes it (no trailing zeros), a date as the embedded
// engine keeps it (YYYY-MM-DD HH24:MI:SS); masks are Oracle's, which the server's own
// to_char and to_timestamp share for the elements the ERP uses.
constexpr const char *kConversions[] = {
    R"(CREATE OR REPLACE FUNCTION nexor_ora.text_of(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.text_of(v numeric) RETURNS text LANGUAGE sql IMMUTABLE
       AS $$ SELECT regexp_replace(trim_scale(v)::text, '^(-?)0\.', '\1.') $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.text_of(v timestamp) RETURNS text LANGUAGE sql IMMUTABLE
       AS $$ SELECT to_char(v, 'YYYY-MM-DD HH24:MI:SS') $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.concat(VARIADIC parts text[]) RETURNS text LANGUAGE sql IMMUTABLE
       AS $$ SELECT NULLIF(array_to_string(parts, ''), '') $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.to_number(v text) RETURNS numeric LANGUAGE plpgsql IMMUTABLE STRICT AS $$
       BEGIN
         RETURN NULLIF(btrim(v), '')::numeric;
       EXCEPTION WHEN invalid_text_representation THEN
         RAISE EXCEPTION USING ERRCODE = '22P02', MESSAGE = 'ORA-01722: invalid number';
       END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.to_number(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT v $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.to_number(v text, mask text) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT trim_scale(to_number(v, mask)) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.to_char(v numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT nexor_ora.text_of(v) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.to_char(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT NULLIF(v, '') $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.to_char(v timestamp) RETURNS text LANGUAGE sql IMMUTABLE
       AS $$ SELECT to_char(v, 'YYYY-MM-DD HH24:MI:SS') $$)",
    // V shifts the digits after it into the integer part (the server's own V does not).
    R"(CREATE OR REPLACE FUNCTION nexor_ora.to_char(v numeric, mask text) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT AS $$
       DECLARE
         at int := strpos(upper(mask), 'V');
         digits int;
       BEGIN
         IF at > 0 THEN
           digits := length(regexp_replace(substr(mask, at + 1), '[^09]', '', 'g'));
           RETURN NULLIF(to_char(round(v * power(10::numeric, digits)), overlay(mask placing '' from at for 1)), '');
         END IF;
         RETURN NULLIF(to_char(v, mask), '');
       END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.to_char(v text, mask text) RETURNS text LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT NULLIF(to_char(nexor_ora.to_number(v), mask), '') $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.to_char(v timestamp, mask text) RETURNS text LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT NULLIF(to_char(v, mask), '') $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.to_date(v text, mask text) RETURNS timestamp(0) LANGUAGE plpgsql STABLE STRICT AS $$
       BEGIN
         RETURN to_timestamp(v, mask)::timestamp(0);
       EXCEPTION WHEN invalid_datetime_format OR datetime_field_overflow THEN
         RAISE EXCEPTION USING ERRCODE = '22007', MESSAGE = 'ORA-01861: literal does not match format string';
       END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.to_date(v text) RETURNS timestamp(0) LANGUAGE plpgsql STABLE STRICT AS $$
       BEGIN
         IF v ~ '^\s*\d{4}-\d{2}-\d{2}' THEN RETURN v::timestamp(0); END IF;
         IF v !~ '^\s*\d{1,2}\D\d{1,2}\D\d{4}(\s|$)' THEN
           RAISE EXCEPTION USING ERRCODE = '22007', MESSAGE = 'ORA-01861: literal does not match format string';
         END IF;
         RETURN nexor_ora.to_date(v, 'DD/MM/YYYY HH24:MI:SS');
       END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.to_date(v timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE AS $$ SELECT v $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.to_date(v timestamp, mask text) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE
       AS $$ SELECT v $$)",
};

// Text: '' is NULL, so whatever comes out empty is NULL; positions and lengths are whole
// numbers of characters, a position 0 counts as 1 and a negative one from the end.
constexpr const char *kText[] = {
    R"(CREATE OR REPLACE FUNCTION nexor_ora.substr(s text, p numeric) RETURNS text LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT NULLIF(CASE WHEN trunc(p) < 0 THEN CASE WHEN char_length(s) + trunc(p) >= 0
                                                            THEN substr(s, (char_length(s) + trunc(p) + 1)::int) END
                                ELSE substr(s, greatest(trunc(p), 1)::int) END, '') $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.substr(s text, p numeric, n numeric) RETURNS text LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT CASE WHEN trunc(n) >= 1 THEN NULLIF(substr(nexor_ora.substr(s, p), 1, least(trunc(n), 2147483647)::int), '') END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.substr(s numeric, p numeric) RETURNS text LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT nexor_ora.substr(nexor_ora.text_of(s), p) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.substr(s numeric, p numeric, n numeric) RETURNS text LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT nexor_ora.substr(nexor_ora.text_of(s), p, n) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.instr(s text, sub text, pos numeric, occ numeric) RETURNS numeric
       LANGUAGE plpgsql IMMUTABLE STRICT AS $$
       DECLARE
         len int := char_length(s);
         width int := char_length(sub);
         i int;
         found int := 0;
       BEGIN
         IF trunc(occ) < 1 THEN
           RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = format('ORA-01428: argument ''%s'' is out of range', occ);
         END IF;
         IF trunc(pos) = 0 THEN RETURN 0; END IF;
         IF trunc(pos) > 0 THEN
           i := trunc(pos);
           WHILE i + width - 1 <= len LOOP
             IF substr(s, i, width) = sub THEN
               found := found + 1;
               IF found = trunc(occ) THEN RETURN i; END IF;
             END IF;
             i := i + 1;
           END LOOP;
         ELSE
           i := least(len + trunc(pos)::int + 1, len - width + 1);
           WHILE i >= 1 LOOP
             IF substr(s, i, width) = sub THEN
               found := found + 1;
               IF found = trunc(occ) THEN RETURN i; END IF;
             END IF;
             i := i - 1;
           END LOOP;
         END IF;
         RETURN 0;
       END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.instr(s text, sub text) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT strpos(s, sub)::numeric $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.instr(s text, sub text, pos numeric) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT nexor_ora.instr(s, sub, pos, 1) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.ltrim(s text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT NULLIF(ltrim(s), '') $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.ltrim(s text, c text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT NULLIF(ltrim(s, c), '') $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.rtrim(s text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT NULLIF(rtrim(s), '') $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.rtrim(s text, c text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT NULLIF(rtrim(s, c), '') $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.trim(s text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT NULLIF(btrim(s), '') $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.trim(s text, c text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT NULLIF(btrim(s, c), '') $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.replace(s text, a text) RETURNS text LANGUAGE sql IMMUTABLE
       AS $$ SELECT CASE WHEN a IS NULL THEN s ELSE NULLIF(replace(s, a, ''), '') END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.replace(s text, a text, b text) RETURNS text LANGUAGE sql IMMUTABLE
       AS $$ SELECT CASE WHEN a IS NULL THEN s ELSE NULLIF(replace(s, a, coalesce(b, '')), '') END $$)",
    // Letters change case by Unicode's rules, whatever the database's own locale (Ç, Ã...).
    R"(CREATE OR REPLACE FUNCTION nexor_ora.upper(s text) RETURNS text LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT NULLIF(upper(s COLLATE "und-x-icu"), '') $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.lower(s text) RETURNS text LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT NULLIF(lower(s COLLATE "und-x-icu"), '') $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.initcap(s text) RETURNS text LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT NULLIF(initcap(s COLLATE "und-x-icu"), '') $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.lpad(s text, n numeric, pad text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT CASE WHEN trunc(n) >= 1 THEN NULLIF(lpad(s, least(trunc(n), 2147483647)::int, pad), '') END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.rpad(s text, n numeric, pad text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT CASE WHEN trunc(n) >= 1 THEN NULLIF(rpad(s, least(trunc(n), 2147483647)::int, pad), '') END $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.lpad(s numeric, n numeric, pad text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT nexor_ora.lpad(nexor_ora.text_of(s), n, pad) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.rpad(s numeric, n numeric, pad text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT nexor_ora.rpad(nexor_ora.text_of(s), n, pad) $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.length(s text) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT NULLIF(char_length(s), 0)::numeric $$)",
    R"(CREATE OR REPLACE FUNCTION nexor_ora.length(s numeric) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT
       AS $$ SELECT char_length(nexor_ora.text_of(s))::numeric $$)",
};

} // namespace

// Contexts live as session settings: set_context('App','User','x') stores x under
// nexor_ctx.app.user and adds that setting's name to nexor_ora.context_names, the list
// kept_context writes out as "nexor-context:" followed by a JSON object. The server undoes
// set_config changes made in a transaction that fails, so raise_application_error puts that text
// in the error's DETAIL, and keep_context, given such a DETAIL, sets each well-formed nexor_ctx
// entry again. Namespaces or attributes outside identifier syntax read as NULL and are refused
// when set.
QStringList oracleSupportStatements() {
    // The schema comes first so every later CREATE can place its function in it; granting usage to
    // PUBLIC lets any role resolve its names. IF NOT EXISTS and CREATE OR REPLACE let the list run
    // again on a database that already has the schema.
    QStringList statements{QStringLiteral("CREATE SCHEMA IF NOT EXISTS nexor_ora"),
                           QStringLiteral("GRANT USAGE ON SCHEMA nexor_ora TO PUBLIC")};
    // The groups go in this order because the server, by default, checks SQL-language bodies when
    // they are created, so a body that calls another nexor_ora function needs that function to
    // exist: add(timestamp, numeric) calls add_days from earlier in kArithmetic, and substr and
    // lpad on numbers call text_of from kConversions. PL/pgSQL bodies are resolved only when they
    // run, which is why set_context may come before set_context_setting. Putting text_of after
    // kText, or add_days below add, would make installation fail.
    for (const auto &group : {std::span<const char *const>(kSessionFunctions), std::span<const char *const>(kArithmetic),
                              std::span<const char *const>(kConversions), std::span<const char *const>(kText)})
        for (const char *statement : group) statements << QString::fromUtf8(statement);
    // The role gate's statements come last, after nexor_ora and its functions exist, and are
    // installed in the same transaction.
    return statements + roleGateStatements();
}

namespace {

// Runs one statement with text parameters and throws DatabaseError, carrying the server's message,
// on any status other than command or tuples OK. When found is given, it is set to whether the
// first column of the first row is the boolean true; a count of zero with null values runs a
// statement that has no parameters.
void run(pg_conn *conn, const QByteArray &sql, int count = 0, const char *const *values = nullptr, bool *found = nullptr) {
    // Null types let the server infer each parameter's type from the casts in the text
    // ($2::bigint, $1::regclass); null lengths and formats send every value as NUL-terminated
    // text, and the final 0 asks for text results, which is why found compares against "t".
    PGresult *result = PQexecParams(conn, sql.constData(), count, nullptr, values, nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    // Copied before PQclear, because the message text belongs to the result and is freed with it.
    const QString message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    // An empty result, a false value or a NULL (which PQgetvalue returns as an empty string) all
    // leave found false.
    if (found) *found = status == PGRES_TUPLES_OK && PQntuples(result) > 0 && QByteArray(PQgetvalue(result, 0, 0)) == "t";
    // Cleared before the throw, with the message and found already taken from it, so the result is
    // freed on both paths.
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw DatabaseError(message);
}

} // namespace

// Creates the whole schema in one transaction, so a failing statement leaves none of it behind.
void installOracleSupport(pg_conn *conn) {
    // Outside the try: if BEGIN fails, no transaction is open and there is nothing to roll back.
    run(conn, "BEGIN");
    try {
        // PQexecParams accepts one command per call, which is why each function is its own entry
        // in the list rather than one script.
        for (const QString &statement : oracleSupportStatements()) run(conn, statement.toUtf8());
        // Inside the try, so a COMMIT that fails also leads to the rollback.
        run(conn, "COMMIT");
    } catch (...) {
        // The rollback's result is freed unexamined, so an error from it cannot replace the
        // exception being rethrown.
        PQclear(PQexec(conn, "ROLLBACK"));
        throw;
    }
}

// CASCADE also drops every object that depends on the schema's functions; the outcome is not
// checked, and a missing schema causes nothing to be thrown here.
void removeOracleSupport(pg_conn *conn) { PQclear(PQexec(conn, "DROP SCHEMA IF EXISTS nexor_ora CASCADE")); }

// Moves a sequence so that its next value comes after lastUsed without ever moving it back: with
// lastUsed 200 and a last value of 150 it is set to 200, so nextval gives 201 with an increment of
// 1; with lastUsed 120 it stays at 150.
void advanceSequencePast(pg_conn *conn, const QString &storedSequence, qint64 lastUsed) {
    QStringList quoted;
    // Each dot-separated part is upper-cased and double-quoted, with any inner quote doubled, so
    // "erp.seq_pedido" becomes "ERP"."SEQ_PEDIDO" and matches the upper-case identifiers exactly.
    for (const QString &part : storedSequence.toUpper().split(u'.')) quoted << u'"' + QString(part).replace(u'"', QStringLiteral("\"\"")) + u'"';
    const QByteArray name = quoted.join(u'.').toUtf8();
    const QByteArray last = QByteArray::number(lastUsed);
    // Both statements share this array; the existence check passes a count of 1, so it sends only
    // the name.
    const char *values[] = {name.constData(), last.constData()};
    bool found = false;
    // to_regclass yields NULL for an unknown name instead of raising, so the missing sequence can
    // be reported with Oracle's own error below.
    run(conn, "SELECT to_regclass($1) IS NOT NULL", 1, values, &found);
    if (!found) throw DatabaseError(QStringLiteral("ORA-02289: sequence does not exist: %1").arg(storedSequence));
    // The subquery resolves the name to its regclass once; coalesce treats a sequence whose last
    // value is NULL as 0, and the true flag marks the value as already used, so the following
    // nextval steps past it.
    run(conn, "SELECT setval(s, greatest($2::bigint, coalesce(pg_sequence_last_value(s), 0)), true) FROM (SELECT $1::regclass AS s) x", 2, values);
}

// True when any of the stored names is a schema name, compared without case.
bool holdsAnySchema(pg_conn *conn, const QStringList &storedNames) {
    // The names travel as one comma-joined parameter and are split again on the server: {"erp",
    // "Fin"} is sent as "erp,Fin" and matches a schema named ERP or fin; an empty list gives an
    // empty array, and so false.
    const QByteArray names = storedNames.join(u',').toUtf8();
    const char *values[] = {names.constData()};
    bool found = false;
    // EXISTS always yields exactly one row, so found carries its boolean.
    run(conn, "SELECT EXISTS (SELECT 1 FROM pg_namespace WHERE upper(nspname) = ANY (string_to_array(upper($1), ',')))", 1, values, &found);
    return found;
}

} // namespace nexor::db::postgres
