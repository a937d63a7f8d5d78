#!/usr/bin/env python3
"""Runs every Qt Test program of a build with its test functions in reverse
order, so that a test that passes only after another one has run shows up.

    tools/reverse-order.py [BUILD_DIR] [-R REGEX]

Each program runs as ctest runs it (its command, folder and environment),
once with the function names that `-functions` lists given back to front.
Exits 1 when any program fails.
"""
import json
import os
import re
import subprocess
import sys

QT_TEST_LABELS = {"unit", "widget", "notepad", "stress"}


def main():
    args = sys.argv[1:]
    pattern = None
    if "-R" in args:
        i = args.index("-R")
        pattern = re.compile(args[i + 1])
        del args[i : i + 2]
    build = args[0] if args else "build"
    listing = subprocess.run(
        ["ctest", "--test-dir", build, "--show-only=json-v1"],
        check=True, capture_output=True, text=True,
    ).stdout
    failed = []
    for test in json.loads(listing)["tests"]:
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        if not QT_TEST_LABELS & set(props.get("LABELS", [])):
            continue
        if pattern and not pattern.search(test["name"]):
            continue
        env = dict(os.environ)
        for assignment in props.get("ENVIRONMENT", []):
            name, _, value = assignment.partition("=")
            env[name] = value
        command = test["command"]
        folder = props.get("WORKING_DIRECTORY")
        functions = subprocess.run(
            command + ["-functions"], cwd=folder, env=env,
            check=True, capture_output=True, text=True,
        ).stdout.split()
        names = [f.removesuffix("()") for f in functions]
        names.reverse()
        run = subprocess.run(
            command + names, cwd=folder, env=env, capture_output=True, text=True,
            timeout=600,
        )
        verdict = "passed" if run.returncode == 0 else "FAILED"
        print(f"{test['name']}: {len(names)} functions in reverse order {verdict}")
        if run.returncode != 0:
            failed.append(test["name"])
            sys.stdout.write("".join(
                line for line in run.stdout.splitlines(keepends=True)
                if line.startswith(("FAIL!", "   Loc:", "   Actual", "   Expected", "QFATAL"))
            ))
    if failed:
        print("failed in reverse order: " + " ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
