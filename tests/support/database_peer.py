"""Another program on the test's database file, through Python's own SQLite.

usage: database_peer.py MODE DATABASE

  write-lock   holds a write transaction (BEGIN IMMEDIATE)
  read-lock    holds a read transaction (a snapshot other writers must respect)
  commit-loop  commits transactions of 10 rows into the table peer_rows, one
               after the other with a pause of 5 ms between (a program that
               holds the write lock without a break would starve every other
               writer, whatever it did)

Prints "READY" once the lock is held or the first transaction committed,
then works until its standard input closes; then it ends the transaction and
prints "COMMITTED <n>", the number of transactions it committed.
"""
import sqlite3
import sys
import threading
import time


def main():
    mode, path = sys.argv[1], sys.argv[2]
    # The busy wait of the programs' own connections.
    db = sqlite3.connect(path, timeout=10, isolation_level=None)
    stop = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), stop.set()), daemon=True).start()
    committed = 0
    if mode == "write-lock":
        db.execute("BEGIN IMMEDIATE")
        print("READY", flush=True)
        stop.wait()
        db.execute("ROLLBACK")
    elif mode == "read-lock":
        db.execute("BEGIN")
        db.execute("SELECT count(*) FROM sqlite_master").fetchone()
        print("READY", flush=True)
        stop.wait()
        db.execute("ROLLBACK")
    elif mode == "commit-loop":
        db.execute("CREATE TABLE IF NOT EXISTS peer_rows (txn INTEGER, n INTEGER)")
        while not stop.is_set():
            try:
                db.execute("BEGIN IMMEDIATE")
                db.executemany("INSERT INTO peer_rows VALUES (?, ?)", [(committed, n) for n in range(10)])
                db.execute("COMMIT")
            except sqlite3.OperationalError:
                if db.in_transaction:
                    db.execute("ROLLBACK")
                continue
            committed += 1
            if committed == 1:
                print("READY", flush=True)
            time.sleep(0.005)
    else:
        sys.exit("unknown mode " + mode)
    print("COMMITTED %d" % committed, flush=True)


main()
