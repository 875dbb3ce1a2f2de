#!/usr/bin/env python3
"""Plants wrong-way includes one at a time and expects the build to refuse each.

Two build steps can refuse an include: the compiler (every engine and game folder is a target that
sees only the include roots of what it links, so a game folder cannot find a higher one's headers)
and the layer guard (scripts/check_layers.py, for what include paths cannot see). For every case this runs the step(s) the
case expects to fail: the compile is the build's own command for a source of the planted target,
taken from compile_commands.json, run on a scratch file; the guard runs on a scratch copy of the
sources with the include planted. Control runs first show that both steps pass without a plant.

Usage: plant_wrong_includes.py SOURCE_ROOT BUILD_DIR"""
import json
import os
import pathlib
import shlex
import shutil
import subprocess
import sys
import tempfile

# (what is planted, the file it goes into, the include line, the steps that must refuse it)
CASES = [
    ("engine/input includes a physics header", "engine/input/Input.cpp",
     '#include "engine/physics/Rigidbody.h"', {"compile", "guard"}),
    ("engine code includes game code by a relative path", "engine/input/Input.cpp",
     '#include "../../flow/StateManager.h"', {"guard"}),
    ("engine code includes game code in angle brackets", "engine/input/Input.cpp",
     "#include <flow/StateManager.h>", {"compile", "guard"}),
    ("game code includes another folder's detail/ header", "arena/Field.cpp",
     '#include "config/detail/Text.h"', {"guard"}),
    ("a game header includes a Bullet header", "arena/Field.h",
     "#include <btBulletDynamicsCommon.h>", {"guard"}),
    ("a game header includes an SDL header", "arena/Field.h",
     "#include <SDL.h>", {"compile", "guard"}),
    ("a game header includes a curl header", "arena/Field.h",
     "#include <curl/curl.h>", {"guard"}),
    ("a game header includes an OpenSSL header", "arena/Field.h",
     "#include <openssl/evp.h>", {"guard"}),
    ("the arena includes the progression", "arena/Field.cpp",
     '#include "progression/ScoreManager.h"', {"compile", "guard"}),
    ("the match rules' header includes a screen", "arena/GameRuleController.h",
     '#include "screens/TitleUI.h"', {"compile", "guard"}),
]
COPIED = ["engine", "flow", "storage", "config", "arena", "ai", "progression", "screens", "ads",
          "analytics", "device", "content", "app", "scripts"]


def compile_command(build, source):
    """The build's compile command for `source`, as an argument list without output or dep files."""
    for entry in json.loads((build / "compile_commands.json").read_text()):
        if pathlib.Path(entry["file"]).resolve() == source.resolve():
            args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
            kept, skip = [], False
            for a in args:
                if skip:
                    skip = False
                    continue
                if a in ("-o", "-MF", "-MT", "-MQ", "-c"):
                    skip = True
                    continue
                if a in ("-MD", "-MMD") or pathlib.Path(a).name == source.name:
                    continue
                kept.append(a)
            return kept, entry["directory"]
    raise SystemExit(f"no compile command for {source}")


def compile_fails(root, build, target_file, line, scratch):
    """Whether the planted include alone fails to compile with the flags of `target_file`."""
    source = root / target_file
    # A header is compiled with the flags of the source beside it.
    if source.suffix == ".h":
        source = source.with_suffix(".cpp")
    args, directory = compile_command(build, source)
    probe = scratch / ("probe" + source.suffix)
    probe.write_text(line + "\n")
    result = subprocess.run(args + ["-fsyntax-only", str(probe)], cwd=directory, capture_output=True, text=True)
    return result.returncode != 0, result.stderr


def guard_fails(root, build, target_file, line, scratch):
    """Whether the layer guard refuses a copy of the sources with `line` planted in `target_file`."""
    copy = scratch / "tree"
    if copy.exists():
        shutil.rmtree(copy)
    for folder in COPIED:
        if (root / folder).is_dir():
            shutil.copytree(root / folder, copy / folder, symlinks=True)
    if line:
        planted = copy / target_file
        text = planted.read_text()
        # After the first include, so a header's purpose line and #pragma once stay first.
        at = text.find("#include")
        planted.write_text(text[:at] + line + "\n" + text[at:])
    result = subprocess.run([sys.executable, str(root / "scripts" / "check_layers.py"), str(copy),
                             "--links", str(build / "engine-links.json")], capture_output=True, text=True)
    refused = result.returncode != 0 and target_file in result.stderr
    return refused, result.stderr + result.stdout


def main():
    root, build = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        scratch = pathlib.Path(tmp)
        # Controls: both steps accept what is allowed, so a refusal below means the plant.
        bad, output = guard_fails(root, build, "", "", scratch)
        if bad or "layers:" not in output:
            failures.append(f"control: the guard refuses the unplanted sources:\n{output}")
        for control_file, allowed in (("engine/input/Input.cpp", '#include "engine/core/Log.h"'),
                                      ("arena/Field.cpp", '#include "config/GameConfig.h"'),
                                      ("progression/ScoreManager.cpp", '#include "arena/Field.h"')):
            bad, output = compile_fails(root, build, control_file, allowed, scratch)
            if bad:
                failures.append(f"control: {allowed} does not compile for {control_file}:\n{output}")
        for what, target_file, line, steps in CASES:
            for step, check in (("compile", compile_fails), ("guard", guard_fails)):
                if step not in steps:
                    continue
                refused, output = check(root, build, target_file, line, scratch)
                status = "refused" if refused else "ACCEPTED"
                print(f"{status:8} by the {step:7}: {what} ({target_file}: {line})")
                if not refused:
                    failures.append(f"{what}: the {step} accepted it\n{output}")
    for f in failures:
        print("FAIL " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
