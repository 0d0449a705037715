"""Parses a message file with Python's standard email package and prints what
it found as JSON: the decoded headers, every leaf part (with the type of the
multipart that holds it) and the parser's defects."""
import base64
import email
import email.policy
import json
import sys

with open(sys.argv[1], "rb") as f:
    raw = f.read()
# The file holds the text as it follows DATA: its last line is the end-of-data
# line, which a server takes off before it stores the message.
if raw.endswith(b"\r\n.\r\n"):
    raw = raw[:-3]
message = email.message_from_bytes(raw, policy=email.policy.default)

defects = [str(d) for part in message.walk() for d in part.defects]
parts = []


def leaves(node, parent):
    if node.is_multipart():
        for child in node.get_payload():
            yield from leaves(child, node.get_content_type())
    else:
        yield node, parent


for part, parent in leaves(message, ""):
    parts.append({
        "parent": parent,
        "content_type": part.get_content_type(),
        "charset": part.get_content_charset() or "",
        "disposition": part.get_content_disposition() or "",
        "filename": part.get_filename() or "",
        "content_id": str(part.get("Content-ID", "")),
        "custom": str(part.get("X-Campaign", "")),
        "data": base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii"),
    })
print(json.dumps({
    "from": str(message.get("From", "")),
    "to": str(message.get("To", "")),
    "subject": str(message.get("Subject", "")),
    "custom": str(message.get("X-Campaign", "")),
    "content_type": message.get_content_type(),
    "date": str(message.get("Date", "")),
    "message_id": str(message.get("Message-ID", "")),
    "multipart": message.is_multipart(),
    "defects": defects,
    "parts": parts,
}))
