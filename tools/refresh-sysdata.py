#!/usr/bin/python3
"""Lays the shipped tables (sysdata.db) into a program folder without losing
what the program wrote there.

    tools/refresh-sysdata.py SHIPPED-SYSDATA.db TARGET-SYSDATA.db

Where the target is missing, the shipped file is copied in. Where it exists, it
is brought up to the shipped tables in one transaction, once per shipped
version: a row still as it was shipped is replaced by the new shipped row; a
row the user changed (an edited help page, a loaded table, a kept setting) or
wrote stays as it is. What was shipped is remembered, row by row, in the table
shiprows, and the shipped version in shipversion.
"""
import hashlib
import os
import shutil
import sqlite3
import sys


def file_hash(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 16), b""):
            h.update(block)
    return h.hexdigest()


def row_hash(values):
    return hashlib.sha256(repr(tuple(values)).encode("utf-8")).hexdigest()


def columns(db, schema, table):
    return [r for r in db.execute(f'PRAGMA {schema}.table_info("{table}")')]


def bookkeeping(db):
    db.execute("CREATE TABLE IF NOT EXISTS shiprows (tbl TEXT NOT NULL, rid INTEGER NOT NULL, hash TEXT NOT NULL, "
               "PRIMARY KEY (tbl, rid))")
    db.execute("CREATE TABLE IF NOT EXISTS shipversion (version TEXT NOT NULL)")


def refresh(db, version):
    recorded_version = db.execute("SELECT version FROM shipversion").fetchone()
    if recorded_version and recorded_version[0] == version:
        return False
    for table in shipped_tables(db):
        scols = columns(db, "shipped", table)
        names = [c[1] for c in scols if c[1] != "rid"]
        if not columns(db, "main", table):
            create = db.execute("SELECT sql FROM shipped.sqlite_master WHERE type='table' AND name=?", (table,)).fetchone()[0]
            db.execute(create)
        have = {c[1] for c in columns(db, "main", table)}
        for c in scols:
            if c[1] not in have:
                default = f" DEFAULT {c[4]}" if c[4] is not None else (" DEFAULT ''" if c[3] else "")
                db.execute(f'ALTER TABLE main."{table}" ADD COLUMN "{c[1]}" {c[2]}{(" NOT NULL" if c[3] else "")}{default}')
        quoted = ", ".join(f'"{n}"' for n in names)
        recorded = dict(db.execute("SELECT rid, hash FROM shiprows WHERE tbl=?", (table,)).fetchall())
        current = {r[0]: row_hash(r[1:]) for r in db.execute(f'SELECT rid, {quoted} FROM main."{table}"')}
        shipped = {r[0]: r[1:] for r in db.execute(f'SELECT rid, {quoted} FROM shipped."{table}"')}
        marks = ", ".join("?" for _ in names)
        for rid, values in shipped.items():
            new = row_hash(values)
            if rid not in current:
                db.execute(f'INSERT INTO main."{table}" (rid, {quoted}) VALUES (?, {marks})', (rid, *values))
                keep_rid = rid
            elif current[rid] == new:
                keep_rid = rid
            elif recorded.get(rid) == current[rid]:
                sets = ", ".join(f'"{n}"=?' for n in names)
                db.execute(f'UPDATE main."{table}" SET {sets} WHERE rid=?', (*values, rid))
                keep_rid = rid
            elif rid in recorded:
                # The user changed a shipped row: theirs stays.
                continue
            else:
                # A row of the user's own holds the number: the shipped row
                # takes a new one.
                cur = db.execute(f'INSERT INTO main."{table}" ({quoted}) VALUES ({marks})', values)
                keep_rid = cur.lastrowid
            db.execute("INSERT OR REPLACE INTO shiprows (tbl, rid, hash) VALUES (?, ?, ?)", (table, keep_rid, new))
        for rid, old in recorded.items():
            if rid not in shipped and current.get(rid) == old:
                db.execute(f'DELETE FROM main."{table}" WHERE rid=?', (rid,))
                db.execute("DELETE FROM shiprows WHERE tbl=? AND rid=?", (table, rid))
    db.execute("DELETE FROM shipversion")
    db.execute("INSERT INTO shipversion (version) VALUES (?)", (version,))
    return True


def shipped_tables(db):
    return [r[0] for r in db.execute(
        "SELECT name FROM shipped.sqlite_master WHERE type='table' AND name NOT IN ('shiprows', 'shipversion') "
        "AND name NOT LIKE 'sqlite_%' ORDER BY name")]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    shipped, target = sys.argv[1], sys.argv[2]
    version = file_hash(shipped)
    if not os.path.exists(target):
        # Laid under a temporary name, so a cut-short copy is never taken
        # for the real one.
        temp = target + ".laying"
        shutil.copyfile(shipped, temp)
        db = sqlite3.connect(temp, isolation_level=None)
        db.execute("ATTACH DATABASE ? AS shipped", (shipped,))
        db.execute("BEGIN")
        bookkeeping(db)
        for table in shipped_tables(db):
            names = [c[1] for c in columns(db, "main", table) if c[1] != "rid"]
            quoted = ", ".join(f'"{n}"' for n in names)
            for r in db.execute(f'SELECT rid, {quoted} FROM main."{table}"').fetchall():
                db.execute("INSERT INTO shiprows (tbl, rid, hash) VALUES (?, ?, ?)", (table, r[0], row_hash(r[1:])))
        db.execute("INSERT INTO shipversion (version) VALUES (?)", (version,))
        db.execute("COMMIT")
        db.close()
        os.replace(temp, target)
        return
    db = sqlite3.connect(target, isolation_level=None)
    db.execute("ATTACH DATABASE ? AS shipped", (shipped,))
    db.execute("BEGIN IMMEDIATE")
    try:
        fresh = not db.execute("SELECT 1 FROM sqlite_master WHERE name='shiprows'").fetchone()
        bookkeeping(db)
        if fresh:
            # Laid before rows were remembered: only a row equal to the
            # shipped one is known to be shipped; every other row is kept.
            for table in shipped_tables(db):
                if not columns(db, "main", table):
                    continue
                names = [c[1] for c in columns(db, "shipped", table) if c[1] != "rid"]
                have = {c[1] for c in columns(db, "main", table)}
                if not set(names) <= have:
                    continue
                quoted = ", ".join(f'"{n}"' for n in names)
                mine = {r[0]: row_hash(r[1:]) for r in db.execute(f'SELECT rid, {quoted} FROM main."{table}"')}
                for r in db.execute(f'SELECT rid, {quoted} FROM shipped."{table}"').fetchall():
                    if mine.get(r[0]) == row_hash(r[1:]):
                        db.execute("INSERT INTO shiprows (tbl, rid, hash) VALUES (?, ?, ?)", (table, r[0], mine[r[0]]))
        refresh(db, version)
        db.execute("COMMIT")
    except BaseException:
        db.execute("ROLLBACK")
        raise
    finally:
        db.close()


if __name__ == "__main__":
    main()
