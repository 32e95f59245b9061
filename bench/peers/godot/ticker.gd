extends Node
# One scripted node whose per-frame step increments a counter.
var ticks = 0

func _process(_delta):
	ticks += 1
