# SPDX-License-Identifier: MIT
# What the scripts that work in a clean chroot share; they source it after
# setting root (the chroot's directory), out (where the logs go), suite and
# mirror (what debootstrap makes it from) and defining fail MESSAGE.

started=$SECONDS
# stage NAME -- how long the stage that has just ended took
stage() {
    echo "$1: $((SECONDS - started)) s"
    started=$SECONDS
}

# mounted -- what is mounted in the chroot
mounted() {
    awk -v root="$root" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/self/mounts
}

# inside -- the processes running inside the chroot
inside() {
    local pid
    for pid in /proc/[0-9]*; do
        if [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ]; then
            echo "${pid#/proc/}"
        fi
    done
}

# cleanup -- ends what is still running inside the chroot (a tmux server a
# failed test left behind holds the terminals open) and unmounts what was
# mounted there; fails if something stays mounted
cleanup() {
    local mount left pids
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        mapfile -t pids < <(inside)
        ((${#pids[@]})) || break
        kill -KILL "${pids[@]}" 2>/dev/null || true
        sleep 0.5
    done
    for mount in "$root/dev/pts" "$root/proc"; do
        if mounted | grep -qxF "$mount"; then
            umount "$mount" || echo "could not unmount $mount" >&2
        fi
    done
    left=$(mounted)
    if [ -n "$left" ]; then
        echo "still mounted: $left" >&2
        return 1
    fi
}

# bootstrap OPTION... -- debootstrap with the options makes the chroot, its
# log in out
bootstrap() {
    echo "debootstrap $* $suite from $mirror"
    if ! debootstrap "$@" "$suite" "$root" "$mirror" >"$out/debootstrap.log" 2>&1; then
        tail -n 30 "$out/debootstrap.log" >&2
        fail "debootstrap failed (log: $out/debootstrap.log)"
    fi
    stage "debootstrap"
}

# copy_tracked USER DIRECTORY -- the tracked files of the work tree, as they
# are and without the deleted ones, to DIRECTORY in the chroot, owned by
# USER with the rest of the user's home
copy_tracked() {
    git ls-files -z | while IFS= read -r -d '' file; do
        [ ! -e "$file" ] || printf '%s\0' "$file"
    done | tar --null -T - -cf - | (mkdir -p "$root$2" && tar -xf - -C "$root$2")
    chroot "$root" chown -R "$1:" "/home/$1"
}
