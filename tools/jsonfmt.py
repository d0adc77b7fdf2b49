"""JSON text that reads well in a diff: objects one member a line, short values on one line."""

import json


def _inline(value):
    return json.dumps(value, separators=(", ", ": "))


def dumps(value, indent=0, width=100):
    """Objects and lists are spread over lines only when they do not fit in `width` columns; a list
    of short items is wrapped, several to a line."""
    pad = " " * indent
    flat = _inline(value)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    inner = " " * (indent + 2)
    if isinstance(value, dict):
        members = [f"{inner}{json.dumps(k)}: {dumps(v, indent + 2, width).lstrip()}" for k, v in value.items()]
        return "{\n" + ",\n".join(members) + "\n" + pad + "}"
    items = [dumps(v, indent + 2, width) for v in value]
    if all("\n" not in i for i in items):
        lines, line = [], ""
        for i in items:
            candidate = f"{line}, {i}" if line else i
            if line and len(inner) + len(candidate) > width:
                lines.append(line)
                candidate = i
            line = candidate
        lines.append(line)
        return "[\n" + ",\n".join(inner + l for l in lines) + "\n" + pad + "]"
    return "[\n" + ",\n".join(inner + i.lstrip() for i in items) + "\n" + pad + "]"


def write(path, value):
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(value))
        f.write("\n")
