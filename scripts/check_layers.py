#!/usr/bin/env python3
"""Fails when a source includes a header from a layer it may not depend on.

Engine folders may include only engine folders below them (ENGINE order); engine code never
includes game, content or app headers; game folders never include content or app headers."""
import pathlib
import re
import sys

ENGINE = ["core", "rx", "scene", "tween", "pool", "crypto", "json", "prefs", "net",
          "physics", "input", "render", "audio", "ui", "bridge", "host"]
GAME = ["flow", "storage", "config", "arena", "ai", "progression", "screens", "ads", "analytics", "device"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# Engine folders that may be reached from a lower one, by design (none yet).
ALLOWED_EXTRA = {}


def layer_of(rel):
    parts = rel.parts
    if parts[0] == "engine" and len(parts) > 1 and parts[1] in ENGINE:
        return ("engine", ENGINE.index(parts[1]), parts[1])
    if parts[0] in GAME:
        return ("game", 0, parts[0])
    if parts[0] == "content":
        return ("content", 0, "content")
    if parts[0] == "app":
        return ("app", 0, "app")
    return None


def allowed(src, dst):
    if src is None or dst is None:
        return True
    skind, sidx, sname = src
    dkind, didx, dname = dst
    if skind == "engine":
        return dkind == "engine" and (didx <= sidx or dname in ALLOWED_EXTRA.get(sname, ()))
    if skind == "game":
        return dkind in ("engine", "game")
    if skind == "content":
        return dkind in ("engine", "game", "content")
    return True


def main():
    root = pathlib.Path(sys.argv[1])
    errors = []
    for path in root.rglob("*"):
        if path.suffix not in (".h", ".hpp", ".cpp") or "build" in path.parts[len(root.parts):][:1]:
            continue
        rel = path.relative_to(root)
        src = layer_of(rel)
        if src is None:
            continue
        for inc in INCLUDE.findall(path.read_text(errors="replace")):
            dst = layer_of(pathlib.PurePosixPath(inc))
            if not allowed(src, dst):
                errors.append(f"{rel}: includes \"{inc}\" against the layer order")
    for e in errors:
        print(e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
