"""The yardstick for smtp_bench: Python's smtplib sends one message file
`count` times to a local server, one new connection per message, and prints
the seconds it took."""
import smtplib
import sys
import time

host, port, count, sender, recipient, path = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5], sys.argv[6]
with open(path, "rb") as f:
    message = f.read()
start = time.perf_counter()
for _ in range(count):
    with smtplib.SMTP(host, port) as smtp:
        smtp.sendmail(sender, [recipient], message)
print("%.6f" % (time.perf_counter() - start))
