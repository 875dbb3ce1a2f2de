#!/usr/bin/env python3
"""Fails when a source includes a header against the layers; runs with every build.

The compiler already refuses headers of targets a target does not link (each target gets only the
include roots of what it links). This guard catches what the include paths cannot:
  - engine code reaching game, content, app, tools or test code by any spelling (quoted, angle
    brackets, relative "../" paths), or an engine folder it does not link;
  - a `detail/` header included from outside its own folder;
  - a game, content or public engine header including a Bullet, SDL, GL, curl or OpenSSL header;
  - the game folders' order (flow -> storage -> config -> arena -> ai -> progression -> screens ->
    ads / analytics / device): no include goes upward, and the folders, every include counted,
    form no include circle (folders on one level may include each other).

Usage: check_layers.py SOURCE_ROOT [--links FILE]   (FILE: the engine link graph CMake writes)"""
import argparse
import json
import os
import pathlib
import re
import sys

ENGINE = ["core", "resources", "rx", "scene", "tween", "pool", "crypto", "json", "prefs", "net",
          "physics", "input", "render", "audio", "ui", "bridge", "host"]
# Game folders bottom to top; folders on one level may include each other (but not in a circle).
GAME_LEVELS = [["flow"], ["storage"], ["config"], ["arena"], ["ai"], ["progression"], ["screens"],
               ["ads", "analytics", "device"]]
GAME_LEVEL = {f: i for i, level in enumerate(GAME_LEVELS) for f in level}
ABOVE_GAME = {"content", "app", "tools", "tests", "bench", "fuzz"}
# Headers of the libraries the engine wraps; none of them may show through a header the game sees.
LIBRARY_HEADER = re.compile(
    r"^(SDL[^/]*\.h|SDL2/.*|bullet/.*|bt[A-Z][^/]*\.h|LinearMath/.*|BulletCollision/.*|"
    r"BulletDynamics/.*|BulletSoftBody/.*|curl/.*|openssl/.*|epoxy/.*|GL/.*|GLES\d?/.*)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)
SKIP_DIRS = {"build", ".git"}


def engine_links(path):
    """{module: modules it may include}, the transitive closure of the link graph."""
    if path is None or not path.exists():
        return {m: set(ENGINE[: i + 1]) for i, m in enumerate(ENGINE)}
    direct = json.loads(path.read_text())
    closure = {}

    def reach(m, seen):
        for d in direct.get(m, []):
            if d not in seen:
                seen.add(d)
                reach(d, seen)
        return seen

    for m in direct:
        closure[m] = reach(m, {m})
    return closure


def resolve(root, source, kind, text):
    """The included file as a path relative to the root, or the text as written for library headers."""
    if kind == '"':
        beside = (source.parent / text)
        if (root / beside).exists():
            return pathlib.PurePosixPath(os.path.normpath(beside.as_posix()))
    normalized = os.path.normpath(text)
    return pathlib.PurePosixPath(normalized)


def folder_of(rel):
    """('engine', module) / ('game', folder) / ('content'|'app'|…, name) / None for libraries."""
    parts = rel.parts
    if not parts:
        return None
    if parts[0] == "engine" and len(parts) > 1 and parts[1] in ENGINE:
        return ("engine", parts[1])
    if parts[0] in GAME_LEVEL:
        return ("game", parts[0])
    if parts[0] in ABOVE_GAME:
        return (parts[0], parts[0])
    return None


def detail_owner(rel):
    """The folder that owns a detail/ header, e.g. engine/render or config; None if not detail."""
    parts = rel.parts
    if "detail" not in parts[:-1]:
        return None
    return pathlib.PurePosixPath(*parts[: parts.index("detail")])


def find_cycle(graph):
    """One circle in {node: set(nodes)} as a list, or None."""
    state = {}
    stack = []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(graph.get(n, ())):
            if state.get(m) == 1:
                return stack[stack.index(m):] + [m]
            if m not in state:
                found = visit(m)
                if found:
                    return found
        stack.pop()
        state[n] = 2
        return None

    for n in sorted(graph):
        if n not in state:
            found = visit(n)
            if found:
                return found
    return None


def sources(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = pathlib.Path(dirpath).relative_to(root)
        dirnames[:] = sorted(d for d in dirnames
                             if not (rel_dir == pathlib.Path(".") and (d in SKIP_DIRS or d.startswith("build"))))
        for name in sorted(filenames):
            if name.endswith((".h", ".hpp", ".cpp")):
                yield rel_dir / name


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--links", type=pathlib.Path)
    args = parser.parse_args()
    root = pathlib.Path(args.root)
    links = engine_links(args.links)
    errors = []
    folder_graph = {}
    checked = 0

    for rel in sources(root):
        src = folder_of(pathlib.PurePosixPath(rel.as_posix()))
        if src is None or src[0] in ("tools", "tests", "bench", "fuzz"):
            continue
        checked += 1
        rel_posix = pathlib.PurePosixPath(rel.as_posix())
        is_header = rel.suffix in (".h", ".hpp")
        in_engine_detail = src[0] == "engine" and "detail" in rel.parts
        for kind, text in INCLUDE.findall((root / rel).read_text(errors="replace")):
            where = f"{rel_posix}: includes {kind}{text}{'>' if kind == '<' else kind}"
            if LIBRARY_HEADER.match(text):
                if is_header and (src[0] in ("game", "content") or (src[0] == "engine" and not in_engine_detail)):
                    errors.append(f"{where}: a library header in a header the game sees")
                continue
            dst_path = resolve(root, rel_posix, kind, text)
            dst = folder_of(dst_path)
            if dst is None:
                continue
            owner = detail_owner(dst_path)
            if owner is not None and rel_posix.parts[: len(owner.parts)] != owner.parts:
                errors.append(f"{where}: a detail/ header of {owner} from outside it")
            if src[0] == "engine":
                if dst[0] != "engine":
                    errors.append(f"{where}: engine code depends on {dst[1]}/")
                elif dst[1] not in links.get(src[1], {src[1]}):
                    errors.append(f"{where}: engine/{src[1]} does not link engine/{dst[1]}")
            elif src[0] == "game":
                if dst[0] in ABOVE_GAME:
                    errors.append(f"{where}: game code depends on {dst[1]}/")
                elif dst[0] == "game" and dst[1] != src[1]:
                    if GAME_LEVEL[dst[1]] > GAME_LEVEL[src[1]]:
                        errors.append(f"{where}: {src[1]}/ sits below {dst[1]}/ "
                                      "(declare what it needs as an interface the higher folder implements, "
                                      "or publish an event)")
                    folder_graph.setdefault(src[1], set()).add(dst[1])
            elif src[0] == "content":
                if dst[0] not in ("engine", "game", "content"):
                    errors.append(f"{where}: content depends on {dst[1]}/")
            elif src[0] == "app":
                if dst[0] in ("tools", "tests", "bench", "fuzz"):
                    errors.append(f"{where}: the game program depends on {dst[1]}/")

    cycle = find_cycle(folder_graph)
    if cycle:
        errors.append("include circle among the game folders: " + " -> ".join(cycle))
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        return 1
    print(f"layers: {checked} sources checked; no upward include and no include circle among the game folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
